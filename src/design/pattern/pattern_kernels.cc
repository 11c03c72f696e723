#include "design/pattern/pattern_kernels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>

namespace ringfocus {
namespace {

constexpr float kBreak = 8.0f;
constexpr float kQuarterPi = 0.7853982f;
constexpr float kTwoOverPi = 0.63661975f;

// Phases xx = |x| - pi/4 below this are reduced by sinCos; beyond it, and
// for infinities and NaN, the library's sin and cos take over.
constexpr float kFastPhaseLimit = 1.0e6f;

// |x| < 8: rational approximation in y = x^2, Horner from the top.
inline float j0Rational(float x) {
  const double y = static_cast<double>(x) * static_cast<double>(x);
  const double num =
      57568490574.0 +
      y * (-13362590354.0 +
           y * (651619640.7 +
                y * (-11214424.18 + y * (77392.33017 + y * -184.9052456))));
  const double den =
      57568490411.0 +
      y * (1029532985.0 +
           y * (9494680.718 + y * (59272.64853 + y * (267.8532712 + y * 1.0))));
  return static_cast<float>(num / den);
}

// sin and cos of a phase 0 <= a < kFastPhaseLimit, carried in double:
// Cody-Waite reduction by k quarter turns (the 33-bit head of pi/2 times
// k < 2^20 is exact), Taylor polynomials on |r| <= pi/4 to r^11 and r^12
// (truncation error below 1e-11, far inside single-precision rounding),
// evaluated by Estrin's scheme to keep the dependency chain short. The quadrant
// is applied with bit masks, not branches, so that loops over samples
// vectorise. Rounded to single precision they are the correctly rounded sin and
// cos (the library's float functions miss by one unit in about one case in a
// hundred), at half the library's cost.
inline void sinCos(float phase, double& s, double& c) {
  constexpr double kTwoOverPiD = 0.63661977236758134308;
  constexpr double kHalfPiHead = 1.57079632673412561417e+00;
  constexpr double kHalfPiTail = 6.07710050650619224932e-11;
  constexpr double kRoundShift = 6755399441055744.0;  // 1.5 * 2^52
  const double a = phase;
  const double shifted = a * kTwoOverPiD + kRoundShift;
  const double k = shifted - kRoundShift;  // a * 2/pi rounded to an integer
  const std::uint64_t quadrant = std::bit_cast<std::uint64_t>(shifted);
  const double r = (a - k * kHalfPiHead) - k * kHalfPiTail;
  const double t = r * r;
  const double t2 = t * t;
  const double t4 = t2 * t2;
  const double sinOverR =
      ((1.0 + t * (-1.0 / 6)) + t2 * (1.0 / 120 + t * (-1.0 / 5040))) +
      t4 * (1.0 / 362880 + t * (-1.0 / 39916800));
  const double cr =
      ((1.0 + t * (-1.0 / 2)) + t2 * (1.0 / 24 + t * (-1.0 / 720))) +
      t4 * ((1.0 / 40320 + t * (-1.0 / 3628800)) + t2 * (1.0 / 479001600.0));
  const double sr = r * sinOverR;
  // a = r + (k mod 4) quarter turns: odd quadrants swap sin and cos, the
  // sign of sin flips in quadrants 2 and 3, that of cos in 1 and 2.
  const std::uint64_t swap = 0 - (quadrant & 1u);
  const std::uint64_t sBits = std::bit_cast<std::uint64_t>(sr);
  const std::uint64_t cBits = std::bit_cast<std::uint64_t>(cr);
  const std::uint64_t sinSign = (quadrant & 2u) << 62;
  const std::uint64_t cosSign = ((quadrant + 1u) & 2u) << 62;
  s = std::bit_cast<double>(((sBits & ~swap) | (cBits & swap)) ^ sinSign);
  c = std::bit_cast<double>(((cBits & ~swap) | (sBits & swap)) ^ cosSign);
}

// |x| >= 8: the asymptotic form, P and Q in y = z^2 with z = 8/|x|, phase
// xx = |x| - pi/4 in single precision. `fastPhase` selects sinCos
// (xx < kFastPhaseLimit) over the library functions.
template <bool fastPhase>
inline float j0Asymptotic(float x) {
  const float ax = std::fabs(x);
  const float z = kBreak / ax;
  const double y = static_cast<double>(z) * static_cast<double>(z);
  const float xx = ax - kQuarterPi;
  const double p =
      1.0 +
      y * (-0.001098628627 + y * (2.734510407e-05 + y * (-2.073370639e-06 +
                                                         y * 2.093887211e-07)));
  const double q =
      -0.01562499995 +
      y * (0.0001430488765 + y * (-6.911147651e-06 +
                                  y * (7.621095161e-07 + y * -9.34945152e-08)));
  const float amplitude = std::sqrt(kTwoOverPi / ax);
  double s;
  double c;
  if constexpr (fastPhase) {
    sinCos(xx, s, c);
  } else {
    s = std::sin(xx);
    c = std::cos(xx);
  }
  // sin and cos of the single-precision phase are single-precision values,
  // and so is their product sin(xx)*z, formed before Q multiplies it.
  const float cosPhase = static_cast<float>(c);
  const float sinZ = static_cast<float>(s) * z;
  return static_cast<float>(amplitude *
                            (static_cast<double>(cosPhase) * p - sinZ * q));
}

enum class Branch { kRational, kFastPhase, kLibraryPhase };

// The batch loops are also built for AVX2 where the toolchain can pick the
// variant at load time; the arithmetic is the same IEEE operations on wider
// registers, so the values do not change. Not under the thread sanitizer:
// its instrumented variant picker would run at load time, before the
// sanitizer's runtime is ready.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__linux__) && \
    !defined(__SANITIZE_THREAD__)
#define RINGFOCUS_VECTOR_CLONES \
  __attribute__((target_clones("avx2", "default")))
#else
#define RINGFOCUS_VECTOR_CLONES
#endif

inline Branch branchOf(float x) {
  const float ax = std::fabs(x);
  if (ax < kBreak) return Branch::kRational;
  return ax - kQuarterPi < kFastPhaseLimit ? Branch::kFastPhase
                                           : Branch::kLibraryPhase;
}

RINGFOCUS_VECTOR_CLONES
void j0RationalRun(const float* in, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = j0Rational(in[i]);
}

RINGFOCUS_VECTOR_CLONES
void j0AsymptoticRun(const float* in, float* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = j0Asymptotic<true>(in[i]);
}

}  // namespace

float besselJ0(float x) {
  switch (branchOf(x)) {
    case Branch::kRational:
      return j0Rational(x);
    case Branch::kFastPhase:
      return j0Asymptotic<true>(x);
    case Branch::kLibraryPhase:
      break;
  }
  return j0Asymptotic<false>(x);
}

void besselJ0(std::span<const float> x, std::span<float> j0) {
  const std::size_t n = std::min(x.size(), j0.size());
  std::size_t begin = 0;
  while (begin < n) {
    const Branch branch = branchOf(x[begin]);
    std::size_t end = begin + 1;
    while (end < n && branchOf(x[end]) == branch) ++end;
    // One loop per branch, so that each loop body is straight-line code.
    const float* in = x.data() + begin;
    float* out = j0.data() + begin;
    switch (branch) {
      case Branch::kRational:
        j0RationalRun(in, out, end - begin);
        break;
      case Branch::kFastPhase:
        j0AsymptoticRun(in, out, end - begin);
        break;
      case Branch::kLibraryPhase:
        for (std::size_t i = 0; i < end - begin; ++i) {
          out[i] = j0Asymptotic<false>(in[i]);
        }
        break;
    }
    begin = end;
  }
}

float simpsonIntegral(std::span<const float> f, std::int32_t count,
                      float step) {
  std::int32_t n = count;
  if (static_cast<std::size_t>(std::max(n, 0)) > f.size()) {
    n = static_cast<std::int32_t>(f.size());
  }
  if (n < 1) return 0.0f;
  // The rule is written 1-based: sample i is f[i - 1].
  const std::int32_t k = 2 - ((n + 1) % 2);
  float s1 = 0.0f;
  float s2 = 0.0f;
  if (k == 2) {
    // Simpson: s1 = f2 + f4 + ... + f(n-1), s2 = f3 + f5 + ... + fn.
    for (std::int32_t j = 1; j <= n - 1; j += 2) {
      s1 += f[j];
      s2 += f[j + 1];
    }
    return step / 3.0f * (4.0f * s1 + f[0] + 2.0f * s2 - f[n - 1]);
  }
  // Trapezoid: s1 = f2 + ... + fn.
  for (std::int32_t j = 1; j <= n - 1; ++j) s1 += f[j];
  return step / 2.0f * (2.0f * s1 + f[0] - f[n - 1]);
}

}  // namespace ringfocus
