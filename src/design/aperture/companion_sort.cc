#include "design/aperture/companion_sort.h"

#include <algorithm>
#include <cstddef>

namespace ringfocus {
namespace {

// The three arrays addressed 1-based, as the heap's index arithmetic is.
struct Triples {
  std::span<float> a;
  std::span<float> b;
  std::span<float> c;

  struct Held {
    float a;
    float b;
    float c;
  };
  Held hold(std::size_t i) const { return {a[i - 1], b[i - 1], c[i - 1]}; }
  void store(std::size_t i, const Held& h) const {
    a[i - 1] = h.a;
    b[i - 1] = h.b;
    c[i - 1] = h.c;
  }
  void move(std::size_t from, std::size_t to) const {
    a[to - 1] = a[from - 1];
    b[to - 1] = b[from - 1];
    c[to - 1] = c[from - 1];
  }
  float key(std::size_t i) const { return a[i - 1]; }
};

}  // namespace

void sortWithCompanions(std::int32_t n, std::span<float> ra,
                        std::span<float> rb, std::span<float> rc) {
  if (n < 2) return;
  const std::size_t count =
      std::min({static_cast<std::size_t>(n), ra.size(), rb.size(), rc.size()});
  if (count < 2) return;
  const Triples t{ra, rb, rc};
  std::size_t l = count / 2 + 1;
  std::size_t ir = count;
  for (;;) {
    Triples::Held held;
    if (l > 1) {
      // Building the heap.
      --l;
      held = t.hold(l);
    } else {
      // Taking the top off: the largest goes to the end of the heap.
      held = t.hold(ir);
      t.move(1, ir);
      --ir;
      if (ir == 1) {
        t.store(1, held);
        return;
      }
    }
    // Sift the held triple down from l.
    std::size_t i = l;
    std::size_t j = l + l;
    while (j <= ir) {
      if (j < ir && t.key(j) < t.key(j + 1)) ++j;
      if (!(held.a < t.key(j))) break;
      t.move(j, i);
      i = j;
      j = j + j;
    }
    t.store(i, held);
  }
}

}  // namespace ringfocus
