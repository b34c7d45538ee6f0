/*
 * Holds the value types for positions, rotations, colours and transforms, with the arithmetic that
 * is short enough to stay inline. Rotations exist in two forms: FRotator keeps angles in degrees,
 * FQuat is the form that composes and turns vectors, and Quaternion and Rotator convert between
 * them. FTransform combines a quaternion with a translation and a per-axis scale. Default
 * construction gives neutral values: zero vectors, the identity rotation, unit scale and opaque
 * black.
 */
#pragma once
#include "UnrealString.h"
#include <cmath>

struct FVector2D
{
    float X = 0, Y = 0;
    constexpr FVector2D() = default;
    constexpr FVector2D(float InX, float InY) : X(InX), Y(InY) {}
    bool operator==(const FVector2D&) const = default;
};

struct FVector
{
    float X = 0, Y = 0, Z = 0;
    constexpr FVector() = default;
    constexpr FVector(float InX, float InY, float InZ) : X(InX), Y(InY), Z(InZ) {}
    static constexpr FVector ZeroVector() { return {}; }
    static constexpr FVector OneVector() { return {1, 1, 1}; }

    FVector operator+(const FVector& O) const { return {X + O.X, Y + O.Y, Z + O.Z}; }
    FVector operator-(const FVector& O) const { return {X - O.X, Y - O.Y, Z - O.Z}; }
    FVector operator*(float S) const { return {X * S, Y * S, Z * S}; }
    FVector operator*(const FVector& O) const { return {X * O.X, Y * O.Y, Z * O.Z}; }
    // Divides axis by axis with no check for zero, so a zero component in O gives an infinity or
    // NaN on that axis.
    FVector operator/(const FVector& O) const { return {X / O.X, Y / O.Y, Z / O.Z}; }
    FVector operator-() const { return {-X, -Y, -Z}; }
    FVector& operator+=(const FVector& O) { return *this = *this + O; }
    bool operator==(const FVector&) const = default;
    float Size() const { return std::sqrt(X * X + Y * Y + Z * Z); }
    // Scales by 1 / Size: (0, 3, 4) has size 5 and becomes (0, 0.6, 0.8). At a length of 1e-8 or
    // less the result is the zero vector, which avoids a division by zero, so a caller that needs
    // a unit vector has to handle that case.
    FVector GetSafeNormal() const
    {
        float S = Size();
        return S > 1e-8f ? *this * (1.f / S) : FVector();
    }
    static float Dist(const FVector& A, const FVector& B) { return (A - B).Size(); }
    static float DotProduct(const FVector& A, const FVector& B) { return A.X * B.X + A.Y * B.Y + A.Z * B.Z; }
    // The order of the arguments sets the sign: (1, 0, 0) with (0, 1, 0) gives (0, 0, 1), and
    // swapped it gives (0, 0, -1).
    static FVector CrossProduct(const FVector& A, const FVector& B)
    {
        return {A.Y * B.Z - A.Z * B.Y, A.Z * B.X - A.X * B.Z, A.X * B.Y - A.Y * B.X};
    }
    // Compares each axis separately, so the distance can exceed Tol, and a NaN on either side
    // compares unequal.
    bool Equals(const FVector& O, float Tol = 1e-4f) const
    {
        return std::fabs(X - O.X) <= Tol && std::fabs(Y - O.Y) <= Tol && std::fabs(Z - O.Z) <= Tol;
    }
    FString ToString() const { return FString::Printf("X=%.3f Y=%.3f Z=%.3f", X, Y, Z); }
};

struct FQuat;

// Angles in degrees, as the engine keeps them.
struct FRotator
{
    float Pitch = 0, Yaw = 0, Roll = 0;
    constexpr FRotator() = default;
    constexpr FRotator(float InPitch, float InYaw, float InRoll) : Pitch(InPitch), Yaw(InYaw), Roll(InRoll) {}
    static constexpr FRotator ZeroRotator() { return {}; }
    bool operator==(const FRotator&) const = default;
    // Adds the angles one by one without wrapping, so yaw 350 plus 20 gives 370. This is not the
    // composition of two rotations; multiply quaternions for that.
    FRotator operator+(const FRotator& O) const { return {Pitch + O.Pitch, Yaw + O.Yaw, Roll + O.Roll}; }
    FQuat Quaternion() const;
    FVector Vector() const; // the unit forward direction
    FVector RotateVector(const FVector& V) const;
    bool Equals(const FRotator& O, float Tol = 1e-3f) const;
    FString ToString() const { return FString::Printf("P=%f Y=%f R=%f", Pitch, Yaw, Roll); }
};

struct FQuat
{
    float X = 0, Y = 0, Z = 0, W = 1;
    constexpr FQuat() = default;
    constexpr FQuat(float InX, float InY, float InZ, float InW) : X(InX), Y(InY), Z(InZ), W(InW) {}
    static constexpr FQuat Identity() { return {}; }
    FQuat operator*(const FQuat& Q) const; // applies Q first, then this
    // Negating the vector part inverts only a unit quaternion; the length is not divided out.
    FQuat Inverse() const { return {-X, -Y, -Z, W}; }
    FVector RotateVector(const FVector& V) const;
    // Straight up or down (pitch +-90) the turn about the vertical is all yaw and roll is 0.
    FRotator Rotator() const;
    // The shortest rotation that turns A's direction onto B's (both are normalised first).
    static FQuat FindBetweenVectors(const FVector& A, const FVector& B);
    // The rotation that turns the unit axes onto the orthonormal axes X, Y and Z.
    static FQuat FromAxes(const FVector& X, const FVector& Y, const FVector& Z);
};

struct FColor
{
    uint8 R = 0, G = 0, B = 0, A = 255;
    constexpr FColor() = default;
    constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : R(InR), G(InG), B(InB), A(InA) {}
    bool operator==(const FColor&) const = default;
    static constexpr FColor Green() { return {0, 255, 0, 255}; }
    static constexpr FColor Yellow() { return {255, 255, 0, 255}; }
    static constexpr FColor Red() { return {255, 0, 0, 255}; }
    static constexpr FColor White() { return {255, 255, 255, 255}; }
};

struct FLinearColor
{
    float R = 0, G = 0, B = 0, A = 1;
    constexpr FLinearColor() = default;
    constexpr FLinearColor(float InR, float InG, float InB, float InA = 1) : R(InR), G(InG), B(InB), A(InA) {}
    bool operator==(const FLinearColor&) const = default;
};

// Location, rotation and scale; composition applies the child first, then the parent.
struct FTransform
{
    FQuat Rotation;
    FVector Translation;
    FVector Scale3D = FVector::OneVector();

    FTransform() = default;
    FTransform(const FQuat& R, const FVector& T, const FVector& S = FVector::OneVector())
        : Rotation(R), Translation(T), Scale3D(S)
    {}
    // Scale comes first, along the local axes, then rotation, then translation: with scale 2, no
    // rotation and translation (10, 0, 0), the point (1, 0, 0) maps to (12, 0, 0).
    FVector TransformPosition(const FVector& V) const { return Rotation.RotateVector(V * Scale3D) + Translation; }
    FTransform operator*(const FTransform& Parent) const;            // this relative to Parent, in world space
    FTransform GetRelativeTransform(const FTransform& Parent) const; // this world transform relative to Parent
};

namespace FMath
{
template<typename T>
constexpr T Abs(T V)
{
    return V < 0 ? -V : V;
}
template<typename T>
constexpr T Min(T A, T B)
{
    return A < B ? A : B;
}
template<typename T>
constexpr T Max(T A, T B)
{
    return A > B ? A : B;
}
// Lo is tested first, so if Lo is greater than Hi, a value below Lo still returns Lo.
template<typename T>
constexpr T Clamp(T V, T Lo, T Hi)
{
    return V < Lo ? Lo : (V > Hi ? Hi : V);
}
} // namespace FMath
