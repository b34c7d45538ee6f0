/*
 * Defines the shared key constants. The player controller files key state under the name given
 * here, so two keys with the same name would share one state.
 */
#include "InputCoreTypes.h"

// Built without a name, unlike the other keys.
const FKey EKeys::Invalid;
const FKey EKeys::Up("Up"), EKeys::Down("Down"), EKeys::Left("Left"), EKeys::Right("Right");
const FKey EKeys::Enter("Enter"), EKeys::Escape("Escape"), EKeys::BackSpace("BackSpace"), EKeys::SpaceBar("SpaceBar");
const FKey EKeys::Gamepad_LeftX("Gamepad_LeftX"), EKeys::Gamepad_LeftY("Gamepad_LeftY");
const FKey EKeys::Gamepad_RightX("Gamepad_RightX"), EKeys::Gamepad_RightY("Gamepad_RightY");

// clang-format off
#define DEFINE_LETTER_KEY(L) const FKey EKeys::L(#L);
// The macro uses its argument both as identifier and as text, so DEFINE_LETTER_KEY(A) defines
// EKeys::A with the name "A".
DEFINE_LETTER_KEY(A) DEFINE_LETTER_KEY(B) DEFINE_LETTER_KEY(C) DEFINE_LETTER_KEY(D) DEFINE_LETTER_KEY(E)
DEFINE_LETTER_KEY(F) DEFINE_LETTER_KEY(G) DEFINE_LETTER_KEY(H) DEFINE_LETTER_KEY(I) DEFINE_LETTER_KEY(J)
DEFINE_LETTER_KEY(K) DEFINE_LETTER_KEY(L) DEFINE_LETTER_KEY(M) DEFINE_LETTER_KEY(N) DEFINE_LETTER_KEY(O)
DEFINE_LETTER_KEY(P) DEFINE_LETTER_KEY(Q) DEFINE_LETTER_KEY(R) DEFINE_LETTER_KEY(S) DEFINE_LETTER_KEY(T)
DEFINE_LETTER_KEY(U) DEFINE_LETTER_KEY(V) DEFINE_LETTER_KEY(W) DEFINE_LETTER_KEY(X) DEFINE_LETTER_KEY(Y)
DEFINE_LETTER_KEY(Z)
// clang-format on
#undef DEFINE_LETTER_KEY
