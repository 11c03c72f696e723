// The Bessel functions J0 and J1 in double precision, for the radiation
// integrals, where the dialog's single-precision kernel is not enough. The
// standard library's cyl_bessel_j is not used on worker threads: for small
// arguments it calls lgamma, which writes the process-wide signgam.
#pragma once

namespace ringfocus {

// J0(x) and J1(x) within about 1e-12 absolute: |x| < 12 by the power
// series, beyond by Hankel's asymptotic expansion summed to its smallest
// term. J0 is even, J1 odd.
double preciseBesselJ0(double x);
double preciseBesselJ1(double x);

}  // namespace ringfocus
