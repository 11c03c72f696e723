// The Bessel function J0 in double precision, for the feeds' radiation
// integrals, where the dialog's single-precision kernel is not enough.
#pragma once

namespace ringfocus {

// J0(x) within about 1e-14 of its value times max(1, |J0| envelope):
// |x| < 12 by its power series, beyond by Hankel's asymptotic expansion
// summed to its smallest term.
double preciseBesselJ0(double x);

}  // namespace ringfocus
