// One design as a row of the CSV and the JSON: the columns, once, in order.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "io/json_string.h"
#include "study/design_evaluation.h"

namespace ringfocus::study {

inline constexpr std::string_view kDesignColumns[] = {"focal_length",
                                                      "subreflector_diameter",
                                                      "effective_f_over_d",
                                                      "subtended_angle_deg",
                                                      "warning",
                                                      "spillover_db",
                                                      "taper_db",
                                                      "ruze_db",
                                                      "total_db",
                                                      "efficiency_percent",
                                                      "gain_dbi",
                                                      "edge_taper_db",
                                                      "dialog_spillover_db",
                                                      "dialog_taper_db"};
// After the ray-optics columns, what only physical optics gives: its two
// terms and whether the subreflector is under 10 wavelengths across (true
// or false), empty for a design it did not evaluate.
inline constexpr std::string_view kPhysicalOpticsColumns[] = {
    "diffraction_db", "crosspol_db", "small_subreflector"};

inline constexpr std::size_t kWarningColumn = 4;
inline constexpr std::size_t kDesignNumbers = std::size(kDesignColumns) - 1;

// A design's physical-optics numbers, in the order of kPhysicalOpticsColumns.
struct PhysicalOpticsRow {
  float diffractionDb, crosspolDb;
  bool smallSubreflector;
};

// A design's numbers in column order, the warning left out.
std::array<float, kDesignNumbers> designNumbers(const DesignResult& r);

// The warning of a design without its leading blank, or empty.
std::string warningText(DesignFault fault);
// The warning a design's row carries: its design check's, else the full
// check's, else the first of its feed's; empty for none.
std::string warningText(const DesignResult& r);

// The CSV header line and one design's line, each ending in '\n'; numbers
// in their shortest form, the warning quoted, empty cells for a value that
// is not finite, for no warning and for a design without `po`. Over a band
// the header leads with frequency_ghz and a design has a line at each
// frequency, with its numbers there.
std::string csvHeader(bool band = false);
void appendCsvRow(std::string& out, const DesignResult& r,
                  const PhysicalOpticsRow* po = nullptr);

// The design as it is at one frequency of its band.
DesignResult atBandFrequency(const DesignResult& r, const BandResult& b);

// The same values as a JSON array (null for a missing value); over a band,
// the totals are the band rule's.
void appendJsonRow(std::string& out, const DesignResult& r,
                   const PhysicalOpticsRow* po = nullptr);

// A JSON string literal as the study's files write it: valid UTF-8, every
// control character as \u00XX.
inline std::string studyJsonString(std::string_view text) {
  return jsonString(text, JsonControls::kHex);
}

}  // namespace ringfocus::study
