#include "MathTypes.h"
#include <numbers>

namespace
{
constexpr float DegToRad = std::numbers::pi_v<float> / 180.f;
constexpr float RadToDeg = 180.f / std::numbers::pi_v<float>;
} // namespace

// Yaw about Z, pitch about Y, roll about X, as the engine orders them.
FQuat FRotator::Quaternion() const
{
    const float SP = std::sin(Pitch * DegToRad * 0.5f), CP = std::cos(Pitch * DegToRad * 0.5f);
    const float SY = std::sin(Yaw * DegToRad * 0.5f), CY = std::cos(Yaw * DegToRad * 0.5f);
    const float SR = std::sin(Roll * DegToRad * 0.5f), CR = std::cos(Roll * DegToRad * 0.5f);
    return FQuat(CR * SP * SY - SR * CP * CY,
                 -CR * SP * CY - SR * CP * SY,
                 CR * CP * SY - SR * SP * CY,
                 CR * CP * CY + SR * SP * SY);
}

FVector FRotator::Vector() const
{
    const float CP = std::cos(Pitch * DegToRad), SP = std::sin(Pitch * DegToRad);
    const float CY = std::cos(Yaw * DegToRad), SY = std::sin(Yaw * DegToRad);
    return {CP * CY, CP * SY, SP};
}

FVector FRotator::RotateVector(const FVector& V) const { return Quaternion().RotateVector(V); }

bool FRotator::Equals(const FRotator& O, float Tol) const
{
    auto Norm = [](float A) { A = std::fmod(A, 360.f); if (A > 180.f) A -= 360.f; if (A < -180.f) A += 360.f; return A; };
    return std::fabs(Norm(Pitch - O.Pitch)) <= Tol && std::fabs(Norm(Yaw - O.Yaw)) <= Tol && std::fabs(Norm(Roll - O.Roll)) <= Tol;
}

FQuat FQuat::operator*(const FQuat& Q) const
{
    return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
                 W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
                 W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
                 W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
}

FVector FQuat::RotateVector(const FVector& V) const
{
    const FVector Q(X, Y, Z);
    const FVector T = FVector::CrossProduct(Q, V) * 2.f;
    return V + T * W + FVector::CrossProduct(Q, T);
}

FRotator FQuat::Rotator() const
{
    const float SingularityTest = Z * X - W * Y;
    const float YawY = 2.f * (W * Z + X * Y);
    const float YawX = 1.f - 2.f * (Y * Y + Z * Z);
    FRotator R;
    R.Yaw = std::atan2(YawY, YawX) * RadToDeg;
    const float S = std::clamp(2.f * SingularityTest, -1.f, 1.f);
    R.Pitch = std::asin(S) * RadToDeg;
    R.Roll = std::atan2(-2.f * (W * X + Y * Z), 1.f - 2.f * (X * X + Y * Y)) * RadToDeg;
    return R;
}

FTransform FTransform::operator*(const FTransform& Parent) const
{
    FTransform Out;
    Out.Rotation = Parent.Rotation * Rotation;
    Out.Scale3D = Scale3D * Parent.Scale3D;
    Out.Translation = Parent.TransformPosition(Translation);
    return Out;
}

FTransform FTransform::GetRelativeTransform(const FTransform& Parent) const
{
    FTransform Out;
    const FQuat InvParent = Parent.Rotation.Inverse();
    Out.Rotation = InvParent * Rotation;
    Out.Scale3D = Scale3D / Parent.Scale3D;
    Out.Translation = InvParent.RotateVector(Translation - Parent.Translation) / Parent.Scale3D;
    return Out;
}
