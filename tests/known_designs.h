// Test support: designs whose dimensions are known to the digits they were
// checked to, and the check of a value against such digits.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "design/geometry/design_solution.h"
#include "design/geometry/ray_trace_params.h"
#include "design/geometry/solved_geometry.h"
#include "design/units.h"

namespace ringfocus::testing {

// A reported dimension: its label in the block and where the state keeps it.
struct Dimension {
  const char* label;
  float (*value)(const SolvedGeometry&);
};

inline const Dimension kAxisOffset{
    "Axis offset d:",
    [](const SolvedGeometry& state) { return state.axisOffset; }};
inline const Dimension kEffectiveFD{
    "Effective f/D:",
    [](const SolvedGeometry& state) { return state.effectiveFD; }};
inline const Dimension kVertexToFeed{
    "Main Vertex to feed:",
    [](const SolvedGeometry& state) { return state.mainVertexToFeed; }};
inline const Dimension kFeedToSub{
    "Feed to subreflect.:",
    [](const SolvedGeometry& state) { return state.feedToSubVertex; }};
inline const Dimension kMainDepth{
    "Main reflector depth:",
    [](const SolvedGeometry& state) { return state.mainDepth; }};
inline const Dimension kTop{
    "Vertex to subr. Top:",
    [](const SolvedGeometry& state) { return state.subTopHeight; }};
inline const Dimension kTilt{"Axis tilt:", [](const SolvedGeometry& state) {
                               return state.axisTilt / kDegree;
                             }};
inline const Dimension k2c{"Ellipse 2*C:", [](const SolvedGeometry& state) {
                             return state.ellipse2c;
                           }};
inline const Dimension kEccentricity{
    "Eccentricity:",
    [](const SolvedGeometry& state) { return state.eccentricity; }};
inline const Dimension kAngle{
    "Feed subtended angle:", [](const SolvedGeometry& state) {
      return state.rayParams.at(RayTraceParams::kFeedHalfAngle) / kDegree;
    }};

// An expected value as a decimal text; its tolerance is half a unit in its
// last digit.
struct Expected {
  const Dimension* dimension;
  const char* digits;
};

inline void expectDigits(double actual, const char* digits) {
  const char* point = std::strchr(digits, '.');
  const int decimals =
      point == nullptr ? 0 : static_cast<int>(std::strlen(point + 1));
  EXPECT_NEAR(actual, std::strtod(digits, nullptr),
              0.5 * std::pow(10.0, -decimals))
      << "expected " << digits;
}

struct DesignCase {
  const char* name;
  DesignInputs inputs;
  std::vector<Expected> expected;  // lines of the dimension block
  const char* angle = nullptr;     // the header's angle line, when given
};

// Known designs and their dimensions, to the digits they were checked to
// (the three with feed or rim above the focal plane against an independent
// ray trace of the exported surfaces).
inline const DesignCase kTypical{"typical",
                                 {8, 20, 3, 0.6f},
                                 {{&kAxisOffset, "0.2717"},
                                  {&kEffectiveFD, "0.60000"},
                                  {&kVertexToFeed, "7.384"},
                                  {&kFeedToSub, "2.328"},
                                  {&kMainDepth, "2.910"},
                                  {&kTop, "9.712"},
                                  {&kTilt, "25.51"},
                                  {&k2c, "0.6307"},
                                  {&kEccentricity, "0.1535"}},
                                 "45.24"};
inline const DesignCase kSubtendedAngle{"subtended angle 60",
                                        {10, 40, 4, -60},
                                        {{&kEffectiveFD, "0.9330"},
                                         {&kAxisOffset, "0.2464"},
                                         {&kVertexToFeed, "6.487"},
                                         {&kFeedToSub, "4.831"},
                                         {&kMainDepth, "9.678"},
                                         {&kTop, "11.32"},
                                         {&kTilt, "4.10"},
                                         {&k2c, "3.445"},
                                         {&kEccentricity, "0.5515"}},
                                        "30.00"};
inline const DesignCase kDesigns[] = {
    kTypical,
    kSubtendedAngle,
    {"feed above focal plane",
     {6, 16, 4, 0.35f},
     {{&kAxisOffset, "0.6479"},
      {&kVertexToFeed, "6.588"},
      {&kTop, "8.763"},
      {&kTilt, "135.71"}}},
    {"feed just above focal plane",
     {8, 20, 3, 0.43f},
     {{&kTop, "9.853"}, {&kTilt, "104.91"}}},
    {"rim above focal plane",
     {4, 20, 3, 0.6f},
     {{&kAxisOffset, "0.3147"},
      {&kVertexToFeed, "2.076"},
      {&kFeedToSub, "2.875"},
      {&kMainDepth, "5.775"},
      {&kTilt, "9.72"},
      {&k2c, "1.863"},
      {&kEccentricity, "0.4705"}}},
};

}  // namespace ringfocus::testing
