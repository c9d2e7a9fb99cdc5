#include "print/print_sheet.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/collection_file.hpp"
#include "formats/file_names.hpp"
#include "platform/fatal_error.hpp"

namespace sudoku {
namespace {

constexpr double kMillimetre = 72.0 / 25.4;
constexpr double kMargin = 12 * kMillimetre;  // inside what printers leave blank, on A4 and Letter
constexpr double kFooterBand = 8 * kMillimetre;
constexpr double kFooterSize = 8;
constexpr std::size_t kCellCount = 81;
constexpr const char* kFace = "sans-serif";
constexpr double kFilledGrey = 0.45;  // the digits a solver fills in, against black givens

bool isGivenDigit(char ch) {
  return ch >= '1' && ch <= '9';
}

// Cell k (0 to 80) of a puzzle line: its digit, or 0 for an empty or missing cell.
char givenAt(std::string_view puzzleLine, std::size_t k) {
  return k < puzzleLine.size() && isGivenDigit(puzzleLine[k]) ? puzzleLine[k] : 0;
}

int givensOf(std::string_view puzzleLine) {
  int givens = 0;
  for (std::size_t k = 0; k < kCellCount; ++k) givens += givenAt(puzzleLine, k) != 0 ? 1 : 0;
  return givens;
}

bool isSolutionLine(std::string_view line) {
  return line.size() == kCellCount && std::all_of(line.begin(), line.end(), isGivenDigit);
}

// How one kind of page is filled: grids in columns and rows, each under a heading line.
struct PageKind {
  int columns;
  int rows;
  double headingSize;  // of the heading's text
  double headingBand;  // from the top of a slot to its grid
  double gutter;       // between columns
  double rowGap;       // between rows
  double largestCell;  // a roomy paper still gets grids of a sensible size
  double thinLine;     // widths, in parts of a cell
  double boxLine;
  double borderLine;
};

constexpr PageKind kPuzzlePage{.columns = 2,
                               .rows = 3,
                               .headingSize = 10,
                               .headingBand = 7 * kMillimetre,
                               .gutter = 8 * kMillimetre,
                               .rowGap = 4 * kMillimetre,
                               .largestCell = 11 * kMillimetre,
                               .thinLine = 0.025,
                               .boxLine = 0.08,
                               .borderLine = 0.1};
constexpr PageKind kSolutionPage{.columns = 3,
                                 .rows = 4,
                                 .headingSize = 8.5,
                                 .headingBand = 5 * kMillimetre,
                                 .gutter = 6 * kMillimetre,
                                 .rowGap = 3 * kMillimetre,
                                 .largestCell = 8 * kMillimetre,
                                 .thinLine = 0.025,
                                 .boxLine = 0.07,
                                 .borderLine = 0.09};

// Where the slots of a kind of page lie on the paper.
struct SlotGeometry {
  double cell;
  double left;  // the first slot's top left corner
  double top;
  double stepX;  // from one slot to the next
  double stepY;
};

// The largest cells that let every slot fit between the margins and above the footer; the
// slots together are centred in that room.
SlotGeometry fitSlots(const PaperSize& paper, const PageKind& kind) {
  const double roomX = paper.width - 2 * kMargin;
  const double roomY = paper.height - 2 * kMargin - kFooterBand;
  const double byWidth = (roomX - (kind.columns - 1) * kind.gutter) / (9 * kind.columns);
  const double byHeight =
      (roomY - kind.rows * kind.headingBand - (kind.rows - 1) * kind.rowGap) / (9 * kind.rows);
  const double cell = std::min({byWidth, byHeight, kind.largestCell});
  const double slotWidth = 9 * cell;
  const double slotHeight = kind.headingBand + 9 * cell;
  const double usedX = kind.columns * slotWidth + (kind.columns - 1) * kind.gutter;
  const double usedY = kind.rows * slotHeight + (kind.rows - 1) * kind.rowGap;
  return {cell, kMargin + (roomX - usedX) / 2, kMargin + (roomY - usedY) / 2,
          slotWidth + kind.gutter, slotHeight + kind.rowGap};
}

struct SurfaceDone {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDone {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
struct FaceDone {
  void operator()(cairo_font_face_t* face) const { cairo_font_face_destroy(face); }
};
using FacePtr = std::unique_ptr<cairo_font_face_t, FaceDone>;

// The digits in one face, size and grey: each digit's glyph, and where its origin lies from
// the centre of its cell, so that its ink box is centred there.
struct DigitStyle {
  cairo_font_face_t* face = nullptr;
  double size = 0;
  double grey = 0;
  std::array<unsigned long, 10> glyph{};
  std::array<double, 10> offsetX{};
  std::array<double, 10> offsetY{};
};

// Draws the pages one after the other into the writer; only the page being drawn is held.
class SheetDrawer {
 public:
  SheetDrawer(FileWriter& out, const PaperSize& paper, const CollectionCount& count)
      : out_(out),
        paper_(paper),
        pages_(printSheetPages(count.puzzles)),
        credit_(count.creditLine),
        regular_(
            cairo_toy_font_face_create(kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL)),
        bold_(cairo_toy_font_face_create(kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD)) {
    surface_.reset(cairo_pdf_surface_create_for_stream(&SheetDrawer::writeOut, this, paper.width,
                                                       paper.height));
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_TITLE, "Sudoku puzzles");
    cairo_pdf_surface_set_metadata(surface_.get(), CAIRO_PDF_METADATA_CREATOR, "sudoku-batch");
    cr_.reset(cairo_create(surface_.get()));
    check();
  }

  void puzzle(int number, std::string_view line) {
    const Slot slot = nextSlot(kPuzzlePage, kPuzzlesPerPage);
    const int givens = givensOf(line);
    heading(slot, std::to_string(number) + " · " + std::to_string(givens) +
                      (givens == 1 ? " given" : " givens"));
    gridLines(slot);
    for (std::size_t k = 0; k < kCellCount; ++k)
      if (const char digit = givenAt(line, k)) this->digit(slot, k, digit, puzzleDigits_);
    endDigits();
  }

  void solution(int number, std::string_view puzzleLine, std::string_view line) {
    const Slot slot = nextSlot(kSolutionPage, kSolutionsPerPage);
    heading(slot, std::to_string(number) + " · solution");
    if (!isSolutionLine(line)) {
      note(slot);
      return;
    }
    gridLines(slot);
    for (std::size_t k = 0; k < kCellCount; ++k)
      digit(slot, k, line[k], givenAt(puzzleLine, k) != 0 ? givenDigits_ : filledDigits_);
    endDigits();
  }

  void noPuzzles() {
    beginPage();
    centredText("There are no puzzles in this collection.", paper_.width / 2, paper_.height / 3,
                regular_.get(), 14);
  }

  void finish() {
    if (pageOpen_) endPage();
    cr_.reset();
    cairo_surface_finish(surface_.get());
    check();
  }

 private:
  struct Slot {
    double x;  // the grid's top left corner
    double y;
    double cell;
    const PageKind* kind;
  };

  static cairo_status_t writeOut(void* closure, const unsigned char* data, unsigned int length) {
    auto* self = static_cast<SheetDrawer*>(closure);
    if (self->failure_) return CAIRO_STATUS_WRITE_ERROR;
    try {
      self->out_.write(std::string_view(reinterpret_cast<const char*>(data), length));
    } catch (...) {
      // Nothing may be thrown through cairo; the failure comes out when cairo returns.
      self->failure_ = std::current_exception();
      return CAIRO_STATUS_WRITE_ERROR;
    }
    return CAIRO_STATUS_SUCCESS;
  }

  void check() {
    if (failure_) std::rethrow_exception(failure_);
    cairo_status_t status = cairo_surface_status(surface_.get());
    if (status == CAIRO_STATUS_SUCCESS && cr_) status = cairo_status(cr_.get());
    if (status != CAIRO_STATUS_SUCCESS)
      throw FatalError(kPrintSheetFile,
                       std::string("cannot draw: ") + cairo_status_to_string(status));
  }

  // The next slot of that kind of page, on a new page where the page is full or of another kind.
  Slot nextSlot(const PageKind& kind, int perPage) {
    if (pageOpen_ && (kind_ != &kind || slot_ == perPage)) endPage();
    if (!pageOpen_) beginPage();
    if (kind_ != &kind) {
      kind_ = &kind;
      geometry_ = fitSlots(paper_, kind);
      prepareDigits(kind);
    }
    const int column = slot_ % kind.columns;
    const int row = slot_ / kind.columns;
    ++slot_;
    return {geometry_.left + column * geometry_.stepX,
            geometry_.top + row * geometry_.stepY + kind.headingBand, geometry_.cell, &kind};
  }

  void prepareDigits(const PageKind& kind) {
    const double size = 0.62 * geometry_.cell;
    if (&kind == &kPuzzlePage) {
      puzzleDigits_ = digitStyle(regular_.get(), size, 0);
    } else {
      givenDigits_ = digitStyle(bold_.get(), size, 0);
      filledDigits_ = digitStyle(regular_.get(), size, kFilledGrey);
    }
  }

  DigitStyle digitStyle(cairo_font_face_t* face, double size, double grey) {
    DigitStyle style{face, size, grey, {}, {}, {}};
    useFont(face, size);
    cairo_scaled_font_t* font = cairo_get_scaled_font(cr_.get());
    for (std::size_t d = 1; d <= 9; ++d) {
      const char text[2] = {static_cast<char>('0' + d), 0};
      cairo_glyph_t* glyphs = nullptr;
      int count = 0;
      cairo_scaled_font_text_to_glyphs(font, 0, 0, text, 1, &glyphs, &count, nullptr, nullptr,
                                       nullptr);
      if (count == 1) {
        cairo_text_extents_t ink;
        cairo_scaled_font_glyph_extents(font, glyphs, 1, &ink);
        style.glyph[d] = glyphs[0].index;
        style.offsetX[d] = -(ink.x_bearing + ink.width / 2);
        style.offsetY[d] = -(ink.y_bearing + ink.height / 2);
      }
      cairo_glyph_free(glyphs);
    }
    return style;
  }

  void useFont(cairo_font_face_t* face, double size) {
    cairo_set_font_face(cr_.get(), face);
    cairo_set_font_size(cr_.get(), size);
  }

  void beginPage() {
    pageOpen_ = true;
    slot_ = 0;
    ++page_;
  }

  void endPage() {
    footer();
    cairo_show_page(cr_.get());
    pageOpen_ = false;
    check();
  }

  void footer() {
    cairo_t* cr = cr_.get();
    cairo_set_source_rgb(cr, 0, 0, 0);
    useFont(regular_.get(), kFooterSize);
    const double baseline = paper_.height - kMargin;
    cairo_move_to(cr, kMargin, baseline);
    cairo_show_text(cr, credit_.c_str());
    const std::string page = "page " + std::to_string(page_) + " of " + std::to_string(pages_);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, page.c_str(), &extents);
    cairo_move_to(cr, paper_.width - kMargin - extents.x_advance, baseline);
    cairo_show_text(cr, page.c_str());
  }

  void heading(const Slot& slot, const std::string& text) {
    cairo_set_source_rgb(cr_.get(), 0, 0, 0);
    useFont(regular_.get(), slot.kind->headingSize);
    cairo_move_to(cr_.get(), slot.x, slot.y - 0.4 * slot.kind->headingBand);
    cairo_show_text(cr_.get(), text.c_str());
  }

  // Thin lines between the cells, thick ones around the boxes and the grid.
  void gridLines(const Slot& slot) {
    cairo_t* cr = cr_.get();
    const double side = 9 * slot.cell;
    auto rules = [&](std::initializer_list<int> at) {
      for (const int i : at) {
        cairo_move_to(cr, slot.x + i * slot.cell, slot.y);
        cairo_rel_line_to(cr, 0, side);
        cairo_move_to(cr, slot.x, slot.y + i * slot.cell);
        cairo_rel_line_to(cr, side, 0);
      }
    };
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_width(cr, slot.kind->thinLine * slot.cell);
    rules({1, 2, 4, 5, 7, 8});
    cairo_stroke(cr);
    cairo_set_line_width(cr, slot.kind->boxLine * slot.cell);
    rules({3, 6});
    cairo_stroke(cr);
    cairo_set_line_width(cr, slot.kind->borderLine * slot.cell);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
    cairo_rectangle(cr, slot.x, slot.y, side, side);
    cairo_stroke(cr);
  }

  // Cell k (0 to 80, row by row) gets the digit. Digits of one style in a row of calls are
  // drawn together: a PDF drawn a digit at a time takes several times as long to write. The
  // order stays the cells' order, which is the order a reader's tools take the text in.
  void digit(const Slot& slot, std::size_t k, char digit, const DigitStyle& style) {
    if (&style != runStyle_) endDigits();
    runStyle_ = &style;
    const auto d = static_cast<std::size_t>(digit - '0');
    const double centreX = slot.x + (static_cast<double>(k % 9) + 0.5) * slot.cell;
    const double centreY = slot.y + (static_cast<double>(k / 9) + 0.5) * slot.cell;
    run_.push_back({style.glyph[d], centreX + style.offsetX[d], centreY + style.offsetY[d]});
  }

  void endDigits() {
    if (!run_.empty()) {
      useFont(runStyle_->face, runStyle_->size);
      cairo_set_source_rgb(cr_.get(), runStyle_->grey, runStyle_->grey, runStyle_->grey);
      cairo_show_glyphs(cr_.get(), run_.data(), static_cast<int>(run_.size()));
      run_.clear();
    }
    runStyle_ = nullptr;
  }

  // In place of a solution that the collection does not hold whole.
  void note(const Slot& slot) {
    const double centreX = slot.x + 4.5 * slot.cell;
    const double centreY = slot.y + 4.5 * slot.cell;
    cairo_set_source_rgb(cr_.get(), 0, 0, 0);
    centredText("no solution shown:", centreX, centreY - slot.kind->headingSize, regular_.get(),
                slot.kind->headingSize);
    centredText("its line is not 81 digits", centreX, centreY + slot.kind->headingSize,
                regular_.get(), slot.kind->headingSize);
  }

  void centredText(const char* text, double centreX, double baseline, cairo_font_face_t* face,
                   double size) {
    useFont(face, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr_.get(), text, &extents);
    cairo_move_to(cr_.get(), centreX - extents.x_advance / 2, baseline);
    cairo_show_text(cr_.get(), text);
  }

  FileWriter& out_;
  PaperSize paper_;
  int pages_;
  std::string credit_;
  std::exception_ptr failure_;
  std::unique_ptr<cairo_surface_t, SurfaceDone> surface_;
  std::unique_ptr<cairo_t, ContextDone> cr_;
  FacePtr regular_;
  FacePtr bold_;
  DigitStyle puzzleDigits_;
  DigitStyle givenDigits_;
  DigitStyle filledDigits_;
  const DigitStyle* runStyle_ = nullptr;
  std::vector<cairo_glyph_t> run_;  // the digits of one style not drawn yet
  const PageKind* kind_ = nullptr;
  SlotGeometry geometry_{};
  bool pageOpen_ = false;
  int slot_ = 0;
  int page_ = 0;
};

// cairo and fontconfig keep fonts and caches for the life of the process. A sheet is the last
// thing the program draws, so once it is done (or has failed) their memory goes back, and a
// leak checker finds none of it left.
struct DrawingCaches {
  DrawingCaches() = default;
  DrawingCaches(const DrawingCaches&) = delete;
  DrawingCaches& operator=(const DrawingCaches&) = delete;
  ~DrawingCaches() {
    cairo_debug_reset_static_data();  // safe only once every cairo object is gone
    FcFini();
  }
};

int pagesFor(int grids, int perPage) {
  return (grids + perPage - 1) / perPage;
}

}  // namespace

int printSheetPages(int puzzles) {
  if (puzzles == 0) return 1;
  return pagesFor(puzzles, kPuzzlesPerPage) + pagesFor(puzzles, kSolutionsPerPage);
}

void writePrintSheet(Files& files, const PaperSize& paper, const CollectionCount& count) {
  const DrawingCaches released;  // after the drawer below, and the writer it writes into
  const std::unique_ptr<FileWriter> out = files.openWriter(kPrintSheetFile);
  SheetDrawer drawer(*out, paper, count);
  if (count.puzzles == 0) {
    drawer.noPuzzles();
  } else {
    CollectionReader puzzles(files, kCollectionFile);
    int number = 0;
    puzzles.forEachEntry([&](std::size_t m, std::string_view entry) {
      if (isPuzzleEntry(m, entry)) drawer.puzzle(++number, entry);
    });

    // A puzzle's solution is the entry after its puzzle line.
    CollectionReader solutions(files, kCollectionFile);
    std::string puzzleLine;
    bool awaiting = false;
    number = 0;
    solutions.forEachEntry([&](std::size_t m, std::string_view entry) {
      if (m <= kCollectionHeaderLines) return;
      if (awaiting) drawer.solution(number, puzzleLine, entry);
      awaiting = isPuzzleEntry(m, entry);
      if (awaiting) {
        puzzleLine.assign(entry);
        ++number;
      }
    });
    if (awaiting) drawer.solution(number, puzzleLine, "");
  }
  drawer.finish();
  out->commit();
}

}  // namespace sudoku
