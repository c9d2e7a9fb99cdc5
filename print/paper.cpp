#include "print/paper.hpp"

#include <paper.h>

#include <cstdlib>
#include <memory>

namespace sudoku {
namespace {

struct FreeName {
  void operator()(char* name) const { std::free(name); }
};

}  // namespace

PaperSize a4Paper() {
  return {"a4", 595.2756, 841.8898};  // 210 mm by 297 mm
}

PaperSize systemPaper() {
  PaperSize size = a4Paper();
  paperinit();
  // Not defaultpapername(): that is libpaper's own default, which may be Letter.
  const std::unique_ptr<char, FreeName> name(systempapername());
  if (name != nullptr) {
    if (const paper* found = paperinfo(name.get()); found != nullptr)
      size = {papername(found), paperpswidth(found), paperpsheight(found)};
  }
  paperdone();
  return size;
}

}  // namespace sudoku
