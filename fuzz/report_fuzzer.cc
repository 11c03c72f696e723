// libFuzzer target: the bytes are a report file. The reader must take it
// or refuse it with a line and a reason; a report it takes must give a
// page, CSV and JSON, and the JSON must be valid UTF-8. Anything else
// aborts, and so does a sanitizer report.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "view/data_tables.h"
#include "view/design_view.h"
#include "view/json_writer.h"
#include "view/page_writer.h"

namespace {

// Whether every byte sequence of `text` is well-formed UTF-8.
bool isUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80   ? 1
                         : lead < 0xC2 ? 0
                         : lead < 0xE0 ? 2
                         : lead < 0xF0 ? 3
                         : lead < 0xF5 ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
        return false;
    }
    i += length;
  }
  return true;
}

[[noreturn]] void fault(const char* what) {
  std::fprintf(stderr, "%s\n", what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace ringfocus::view;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  auto read = readReport(text);
  if (const ReportFault* refused = std::get_if<ReportFault>(&read)) {
    if (refused->message.empty() || refused->line < 0)
      fault("a refusal without a reason");
    return 0;
  }
  const Report& report = std::get<Report>(read);
  if (report.designCount < 1 ||
      report.designs.size() != static_cast<std::size_t>(report.designCount))
    fault("a report taken without its designs");
  const std::vector<DesignView> views = designViews(report);
  const std::string page = writePage(report, views, "fuzz\xff.rep");
  if (!page.ends_with("</html>\n")) fault("a page without its end");
  for (const DataTable& t : dataTables(views)) (void)csvText(t);
  const std::string json = writeJson(report, views, "fuzz\xff.rep");
  if (!isUtf8(json)) fault("JSON that is not UTF-8");
  return 0;
}
