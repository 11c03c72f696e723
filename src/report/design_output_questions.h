// The outputs offered after each design, in the order the dialog asks for
// them, each with its yes/no question. The dialog pairs each with its
// writer; the study's answers file answers them in this order.
#pragma once

#include <array>

namespace ringfocus {

enum class DesignOutputKind {
  kMachining,  // the subreflector machining table, in the report
  kTicraSub,   // Ticra profile table of the subreflector
  kChampSub,   // CHAMP spline of the subreflector
  kTicraMain,  // Ticra profile table of the main reflector
  kChampMain,  // CHAMP spline of the main reflector
};

struct DesignOutputQuestion {
  DesignOutputKind kind;
  const char* question;  // asked with NYES, its leading blank included
};

inline constexpr std::array<DesignOutputQuestion, 5> kDesignOutputQuestions = {
    {{DesignOutputKind::kMachining,
      " Output subreflector machining dimensions? "},
     {DesignOutputKind::kTicraSub, " Ticra output of subreflector? "},
     {DesignOutputKind::kChampSub,
      " CHAMP subreflector spline w/ variable Z? "},
     {DesignOutputKind::kTicraMain, " Ticra output of main reflector? "},
     {DesignOutputKind::kChampMain,
      " CHAMP main reflector spline w/ variable Z? "}}};

}  // namespace ringfocus
