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
    return FQuat(CR * SP * SY - SR * CP * CY, -CR * SP * CY - SR * CP * SY, CR * CP * SY - SR * SP * CY,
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
    auto Norm = [](float A) {
        A = std::fmod(A, 360.f);
        if (A > 180.f)
            A -= 360.f;
        if (A < -180.f)
            A += 360.f;
        return A;
    };
    return std::fabs(Norm(Pitch - O.Pitch)) <= Tol && std::fabs(Norm(Yaw - O.Yaw)) <= Tol &&
           std::fabs(Norm(Roll - O.Roll)) <= Tol;
}

FQuat FQuat::operator*(const FQuat& Q) const
{
    return FQuat(W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y, W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
                 W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W, W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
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
    // Looking straight up or down, yaw and roll turn about the same axis and the yaw terms above
    // vanish: the whole turn goes to yaw, read from where the Y axis lands, and roll is 0.
    if (std::fabs(2.f * SingularityTest) > 0.999999f)
    {
        R.Pitch = SingularityTest > 0.f ? 90.f : -90.f;
        R.Yaw = std::atan2(-2.f * (X * Y - W * Z), 1.f - 2.f * (X * X + Z * Z)) * RadToDeg;
        R.Roll = 0.f;
        return R;
    }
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

namespace
{
FQuat Normalized(const FQuat& Q)
{
    const float N = std::sqrt(Q.X * Q.X + Q.Y * Q.Y + Q.Z * Q.Z + Q.W * Q.W);
    return N > 1e-8f ? FQuat(Q.X / N, Q.Y / N, Q.Z / N, Q.W / N) : FQuat::Identity();
}
} // namespace

FQuat FQuat::FindBetweenVectors(const FVector& A, const FVector& B)
{
    const FVector U = A.GetSafeNormal(), V = B.GetSafeNormal();
    const float W = 1.f + FVector::DotProduct(U, V);
    if (W < 1e-6f)
    {
        // Opposite directions: half a turn about any axis perpendicular to U.
        const FVector Axis = std::fabs(U.X) > std::fabs(U.Z) ? FVector(-U.Y, U.X, 0.f) : FVector(0.f, -U.Z, U.Y);
        return Normalized(FQuat(Axis.X, Axis.Y, Axis.Z, 0.f));
    }
    const FVector C = FVector::CrossProduct(U, V);
    return Normalized(FQuat(C.X, C.Y, C.Z, W));
}

FQuat FQuat::FromAxes(const FVector& X, const FVector& Y, const FVector& Z)
{
    // Columns of the rotation matrix are the images of the unit axes.
    const float M00 = X.X, M10 = X.Y, M20 = X.Z, M01 = Y.X, M11 = Y.Y, M21 = Y.Z, M02 = Z.X, M12 = Z.Y, M22 = Z.Z;
    const float Trace = M00 + M11 + M22;
    FQuat Q;
    if (Trace > 0.f)
    {
        const float S = 0.5f / std::sqrt(Trace + 1.f);
        Q = FQuat((M21 - M12) * S, (M02 - M20) * S, (M10 - M01) * S, 0.25f / S);
    }
    else if (M00 > M11 && M00 > M22)
    {
        const float S = 2.f * std::sqrt(1.f + M00 - M11 - M22);
        Q = FQuat(0.25f * S, (M01 + M10) / S, (M02 + M20) / S, (M21 - M12) / S);
    }
    else if (M11 > M22)
    {
        const float S = 2.f * std::sqrt(1.f + M11 - M00 - M22);
        Q = FQuat((M01 + M10) / S, 0.25f * S, (M12 + M21) / S, (M02 - M20) / S);
    }
    else
    {
        const float S = 2.f * std::sqrt(1.f + M22 - M00 - M11);
        Q = FQuat((M02 + M20) / S, (M12 + M21) / S, 0.25f * S, (M10 - M01) / S);
    }
    return Normalized(Q);
}
