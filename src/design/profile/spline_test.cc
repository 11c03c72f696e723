#include "design/profile/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace ringfocus {
namespace {

constexpr float kEps = std::numeric_limits<float>::epsilon();

SplineTable fitted(const std::vector<float>& x, const std::vector<float>& y) {
  SplineTable table;
  table.n = static_cast<int>(x.size());
  for (std::size_t i = 0; i < x.size(); ++i) {
    table.x[i] = x[i];
    table.y[i] = y[i];
  }
  fitSpline(table);
  return table;
}

// A non-uniform table of a curve with non-zero second derivative.
SplineTable wavyTable() {
  std::vector<float> x, y;
  for (int i = 0; i < 14; ++i) {
    const float xi = 0.4f * i + 0.15f * std::sin(1.7f * i);
    x.push_back(xi);
    y.push_back(std::sin(xi) + 0.2f * xi * xi);
  }
  return fitted(x, y);
}

TEST(SplineTest, TwoKnotsGiveTheLineThroughThem) {
  const SplineTable table = fitted({1, 3}, {2, 6});
  EXPECT_EQ(table.b[0], 2.0f);
  EXPECT_EQ(table.b[1], 2.0f);
  EXPECT_EQ(table.c[0], 0.0f);
  EXPECT_EQ(table.d[0], 0.0f);
  for (float u : {-4.0f, 1.0f, 2.5f, 3.0f, 11.0f}) {
    SCOPED_TRACE(u);
    const SplinePoint e = evaluateSpline(table, u);
    EXPECT_FLOAT_EQ(e.value, 2 + 2 * (u - 1));
    EXPECT_EQ(e.slope, 2.0f);
    EXPECT_EQ(e.curvature, 0.0f);
  }
}

TEST(SplineTest, CollinearKnotsGiveOneSlopeAndNoBending) {
  const std::vector<float> x = {-1.0f, 0.5f, 0.6f, 1.7f, 2.0f, 3.1f, 7.0f};
  std::vector<float> y;
  for (float xi : x) y.push_back(1.5f * xi - 2.0f);
  const SplineTable table = fitted(x, y);
  for (int i = 0; i < table.n; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(table.b[i], 1.5f, 32 * kEps);  // roundings of slope 1.5
    if (i + 1 < table.n) {
      // Slope roundings times 1/h and 1/h^2 (h down to 0.1).
      EXPECT_NEAR(table.c[i], 0.0f, 1e-5);
      EXPECT_NEAR(table.d[i], 0.0f, 2e-4);
    }
  }
}

TEST(SplineTest, SecondDerivativeVanishesAtBothEnds) {
  const SplineTable t = wavyTable();
  const int last = t.n - 2;
  const float h = t.x[last + 1] - t.x[last];
  // Roundings of second derivatives of order 1, amplified by 1/h.
  EXPECT_NEAR(2 * t.c[0], 0.0f, 2e-5);
  EXPECT_NEAR(2 * t.c[last] + 6 * t.d[last] * h, 0.0f, 2e-5);
  EXPECT_NEAR(evaluateSpline(t, t.x[0]).curvature, 0.0f, 2e-5);
}

TEST(SplineTest, KnotsReturnTheirOrdinateAndSlope) {
  const SplineTable t = wavyTable();
  for (int m = 0; m + 1 < t.n; ++m) {
    SCOPED_TRACE(m);
    const SplinePoint e = evaluateSpline(t, t.x[m]);
    EXPECT_EQ(e.value, t.y[m]);
    EXPECT_EQ(e.slope, t.b[m]);
    // An interior knot belongs to the interval on its right.
    EXPECT_FLOAT_EQ(e.curvature,
                    2 * t.c[m] / std::pow(1 + t.b[m] * t.b[m], 1.5f));
  }
  const int n = t.n - 1;
  const SplinePoint e = evaluateSpline(t, t.x[n]);
  EXPECT_NEAR(e.value, t.y[n], 8 * kEps * std::fabs(t.y[n]));
  EXPECT_NEAR(e.slope, t.b[n], 1e-5);
}

// The end cubics, evaluated in double from the fitted coefficients.
double endCubic(const SplineTable& t, int i, double u) {
  const double h = u - t.x[i];
  return t.y[i] + h * (t.b[i] + h * (t.c[i] + h * double{t.d[i]}));
}

TEST(SplineTest, ExtrapolatesWithTheEndCubics) {
  const SplineTable t = wavyTable();
  const int last = t.n - 2;
  for (float u : {t.x[0] - 0.7f, t.x[0] - 0.01f}) {
    SCOPED_TRACE(u);
    EXPECT_NEAR(evaluateSpline(t, u).value, endCubic(t, 0, u), 1e-5);
  }
  for (float u : {t.x[last + 1] + 0.01f, t.x[last + 1] + 1.3f}) {
    SCOPED_TRACE(u);
    EXPECT_NEAR(evaluateSpline(t, u).value, endCubic(t, last, u), 1e-4);
  }
}

TEST(SplineTest, RepeatedEvaluationIsIdentical) {
  const SplineTable t = wavyTable();
  const float u = 0.5f * (t.x[9] + t.x[10]);
  const SplinePoint first = evaluateSpline(t, u);
  for (float other : {t.x[1], 100.0f, -3.0f, t.x[12]}) evaluateSpline(t, other);
  const SplinePoint again = evaluateSpline(t, u);
  EXPECT_EQ(first.value, again.value);
  EXPECT_EQ(first.slope, again.slope);
  EXPECT_EQ(first.curvature, again.curvature);
}

// Natural spline by the textbook route: second derivatives M from the
// tridiagonal system h[i-1] M[i-1] + 2 (h[i-1] + h[i]) M[i] + h[i] M[i+1] =
// 6 (secant[i] - secant[i-1]), M = 0 at both ends, solved in double.
class NaturalSplineReference {
 public:
  explicit NaturalSplineReference(const SplineTable& t)
      : x_(t.x.begin(), t.x.begin() + t.n),
        y_(t.y.begin(), t.y.begin() + t.n),
        m_(t.n, 0.0) {
    const int n = t.n;
    std::vector<double> diag(n, 1.0), upper(n, 0.0), rhs(n, 0.0);
    for (int i = 1; i + 1 < n; ++i) {
      const double h0 = x_[i] - x_[i - 1];
      const double h1 = x_[i + 1] - x_[i];
      const double lower = h0;
      diag[i] = 2 * (h0 + h1);
      upper[i] = h1;
      rhs[i] = 6 * ((y_[i + 1] - y_[i]) / h1 - (y_[i] - y_[i - 1]) / h0);
      const double q = lower / diag[i - 1];
      diag[i] -= q * upper[i - 1];
      rhs[i] -= q * rhs[i - 1];
    }
    for (int i = n - 2; i >= 1; --i) {
      m_[i] = (rhs[i] - upper[i] * m_[i + 1]) / diag[i];
    }
  }

  // Value, slope and second derivative on the knot interval holding u.
  void at(double u, double& s, double& sp, double& s2) const {
    int i = 0;
    while (i + 2 < static_cast<int>(x_.size()) && u >= x_[i + 1]) ++i;
    const double h = x_[i + 1] - x_[i];
    const double a = (x_[i + 1] - u) / h;
    const double b = (u - x_[i]) / h;
    s = a * y_[i] + b * y_[i + 1] +
        ((a * a * a - a) * m_[i] + (b * b * b - b) * m_[i + 1]) * h * h / 6;
    sp = (y_[i + 1] - y_[i]) / h +
         ((1 - 3 * a * a) * m_[i] + (3 * b * b - 1) * m_[i + 1]) * h / 6;
    s2 = a * m_[i] + b * m_[i + 1];
  }

 private:
  std::vector<double> x_, y_, m_;
};

TEST(SplineTest, MatchesAnIndependentNaturalSpline) {
  const SplineTable t = wavyTable();
  const NaturalSplineReference reference(t);
  for (float u = t.x[0]; u <= t.x[t.n - 1]; u += 0.037f) {
    SCOPED_TRACE(u);
    double s, sp, s2;
    reference.at(u, s, sp, s2);
    const SplinePoint e = evaluateSpline(t, u);
    // Single-precision fit of values of order 1: a few float roundings for
    // the value, amplified by 1/h (h about 0.4) for each derivative.
    EXPECT_NEAR(e.value, s, 1e-6);
    EXPECT_NEAR(e.slope, sp, 4e-6);
    EXPECT_NEAR(e.curvature, s2 / std::pow(1 + sp * sp, 1.5), 2e-5);
  }
}

TEST(SplineTest, DegenerateAbscissaeNeitherHangNorReadOutside) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (const auto& x :
       {std::vector<float>{0, 1, 1, 2}, std::vector<float>{3, 2, 1, 0},
        std::vector<float>{0, nan, 2, nan}}) {
    const SplineTable t = fitted(x, {1, 2, 3, 4});
    for (float u : {-1.0f, 1.0f, 1.5f, 5.0f, nan}) evaluateSpline(t, u);
  }
  const SplinePoint e =
      evaluateSpline(fitted({0, 1, 1, 2}, {1, 2, 3, 4}), 1.5f);
  EXPECT_FALSE(std::isfinite(e.value));
}

TEST(SplineDeathTest, TooFewKnotsAreRefused) {
  for (int n : {0, 1, kProfileKnots + 1}) {
    SCOPED_TRACE(n);
    SplineTable t;
    t.n = n;
    EXPECT_DEBUG_DEATH(fitSpline(t), "knots");
#ifdef NDEBUG
    // Release builds give a fit that evaluates to values that are not
    // numbers.
    EXPECT_TRUE(std::isnan(evaluateSpline(t, 0.5f).value));
#endif
  }
}

}  // namespace
}  // namespace ringfocus
