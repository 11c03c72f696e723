// The analysis that chooses and judges a design, named once: read from its
// name where a study or the module is given one, and written by the same
// name.
#pragma once

#include <optional>
#include <string_view>

namespace ringfocus {

enum class AnalysisKind {
  kGeometricalOptics,       // the accurate ray-optics losses alone
  kPhysicalOpticsNearBest,  // physical optics of the designs near the best
  kPhysicalOptics,          // physical optics of every usable design
};

inline constexpr struct {
  AnalysisKind kind;
  const char* name;
} kAnalysisKinds[] = {
    {AnalysisKind::kGeometricalOptics, "geometrical-optics"},
    {AnalysisKind::kPhysicalOpticsNearBest, "physical-optics-near-best"},
    {AnalysisKind::kPhysicalOptics, "physical-optics"},
};

inline std::optional<AnalysisKind> analysisKindNamed(std::string_view name) {
  for (const auto& known : kAnalysisKinds) {
    if (name == known.name) return known.kind;
  }
  return std::nullopt;
}

inline const char* analysisKindName(AnalysisKind kind) {
  for (const auto& known : kAnalysisKinds) {
    if (kind == known.kind) return known.name;
  }
  return "";
}

// The refusal of any other name.
inline constexpr const char* kAnalysisRefusal =
    "analysis must be \"geometrical-optics\", \"physical-optics-near-best\" "
    "or \"physical-optics\"";

// Whether the analysis runs physical optics at all.
inline bool usesPhysicalOptics(AnalysisKind kind) {
  return kind != AnalysisKind::kGeometricalOptics;
}

}  // namespace ringfocus
