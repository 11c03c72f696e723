/*
 * Replaces a finished module's public functions and methods with Python wrappers that explain a
 * misspelt keyword. A wrapper calls the bound function first and looks at the keywords only after
 * a TypeError whose first line says "incompatible", so a call that succeeds never pays for the
 * check. The known names come from the function's docstring, and the message is composed back in
 * C++ by unexpectedKeyword, reached through a private function of the module. The wrapping is done
 * once, over whatever the module holds at that moment.
 */
#include "keyword_check.h"

#include <pybind11/eval.h>
#include <pybind11/stl.h>

namespace ringfocus::python {
namespace {

namespace py = pybind11;

// Runs in the module's namespace at import. The parameter names are read
// from the signature lines pybind11 writes at the head of each docstring
// ("name(self: T, a: float, b: str = 'm') -> R"), one per overload.
constexpr const char* kGuard = R"(
def _keyword_guard(module):
    import difflib, functools, re

    def names(doc):
        found = set()
        for line in (doc or "").splitlines():
            m = re.match(r"^(?:\d+\. )?[\w.]*\((.*)\)(?: -> .*)?$", line)
            if m:
                found.update(re.findall(r"(?:^|, )(\w+): ", m.group(1)))
        found.discard("self")
        return sorted(found)

    def guarded(function, name):
        known = names(function.__doc__)
        @functools.wraps(function)
        def call(*args, **keys):
            # A constructor that fails leaves a self that is not made: the
            # frame must not keep it where a traceback would show it.
            try:
                return function(*args, **keys)
            except TypeError as error:
                del args
                if "incompatible" not in str(error).split("\n")[0]:
                    raise
                for key in keys:
                    if key not in known:
                        raise TypeError(module._unexpected_keyword(
                            name, key, known)) from None
                raise
            except BaseException:
                del args
                raise
        return call

    def takes_keys(function):
        return "**kwargs" in (function.__doc__ or "").split("\n")[0]

    for attribute in dir(module):
        value = getattr(module, attribute)
        if attribute.startswith("_"):
            continue
        if isinstance(value, type):
            for member, method in list(vars(value).items()):
                if (member.startswith("_") and member != "__init__") or \
                        not callable(method) or isinstance(method, property):
                    continue
                if type(method).__name__ not in (
                        "instancemethod", "builtin_function_or_method"):
                    continue
                shown = attribute if member == "__init__" else member
                setattr(value, member, guarded(method, shown))
        elif callable(value) and not takes_keys(value):
            setattr(module, attribute, guarded(value, attribute))
)";

}  // namespace

std::string unexpectedKeyword(const std::string& function,
                              const std::string& name,
                              const std::vector<std::string>& known) {
  // A name past a line's length is shown by its start.
  const std::string shown =
      name.size() <= 60 ? name : name.substr(0, 57) + "...";
  // Only the message carries the shortened name: 61 characters become 57 and three dots. The
  // search below still compares the full one.
  std::string text =
      function + "() got an unexpected keyword argument '" + shown + "'";
  // At most one match, with a similarity of at least 0.6: freq_ghz against frequency_ghz shares 8
  // characters of 8 and 13, 2 * 8 / 21 = 0.76, and is suggested.
  const py::list close = py::module_::import("difflib").attr(
      "get_close_matches")(name, known, 1, 0.6);
  if (!close.empty())
    text += "; did you mean '" + close[0].cast<std::string>() + "'?";
  return text;
}

void nameUnknownKeywords(py::module_& module) {
  // The wrappers look this function up on the module when a call fails. Its leading underscore
  // makes the guard's loop pass over it, so it is not wrapped itself.
  module.def(
      "_unexpected_keyword",
      [](const std::string& function, const std::string& name,
         const std::vector<std::string>& known) {
        return unexpectedKeyword(function, name, known);
      },
      "The refusal of a keyword that a call does not take.");
  // A dictionary of its own keeps the snippet's names out of the module. The wrappers hold it as
  // their globals, so it outlives this call.
  py::dict scope;
  scope["__builtins__"] = py::module_::import("builtins");
  py::exec(kGuard, scope);
  // The exec above only defines the function; this call does the wrapping.
  scope["_keyword_guard"](module);
}

}  // namespace ringfocus::python
