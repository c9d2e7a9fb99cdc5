#include "formats/control_file.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/fields.hpp"
#include "formats/number_format.hpp"

namespace sudoku {
namespace {

// The nine value lines in file order; each is followed by its note.
template <class Settings, class Visit>
void forEachValueLine(Settings& settings, Visit visit) {
  visit(settings.filePrefix);
  visit(settings.runTotal);
  visit(settings.runNumber);
  visit(settings.maxGivens);
  visit(settings.targetGivens);
  visit(settings.sourcePrefix);
  visit(settings.sourceCount);
  visit(settings.printMode);
  visit(settings.puzzleFileMode);
}

void readValue(FieldReader& reader, std::string& value) {
  value = readTextField(reader);
}

// Held in single precision: a value beyond its range is held as the largest there is, which
// is written and read back as itself (infinity would be written as text that reads as 0).
void readValue(FieldReader& reader, float& value) {
  constexpr double kLargest = std::numeric_limits<float>::max();
  value = static_cast<float>(std::clamp(readNumberField(reader), -kLargest, kLargest));
}

// A text read from a quoted field can hold a comma, a line end, a TAB or leading blanks; written
// as it is, the next read would split it and shift every later field, so it goes back quoted.
// A text with a quote in it came from an unquoted field (dropped TABs can leave it starting with
// blanks or a quote): a leading TAB, dropped again on reading, keeps its start.
void appendValue(std::string& content, const std::string& value) {
  const bool plain = value.find_first_of(",\r\n\t") == std::string::npos &&
                     !value.starts_with(' ') && !value.starts_with('"');
  if (plain) {
    appendLine(content, value);
  } else if (value.find('"') == std::string::npos) {
    appendLine(content, '"' + value + '"');
  } else {
    appendLine(content, '\t' + value);
  }
}

void appendValue(std::string& content, float value) {
  appendLine(content, formatConsoleNumber(value));
}

}  // namespace

ControlSettings readControlSettings(Files& files) {
  FieldReader reader = openFieldReader(files, kControlFile);
  ControlSettings settings;
  std::size_t note = 0;
  forEachValueLine(settings, [&](auto& value) {
    readValue(reader, value);
    settings.notes[note++] = readTextField(reader);
  });
  return settings;
}

void writeControlSettings(Files& files, const ControlSettings& settings) {
  std::string content;
  content.reserve(512);
  std::size_t note = 0;
  forEachValueLine(settings, [&](const auto& value) {
    appendValue(content, value);
    appendValue(content, settings.notes[note++]);
  });
  files.replace(kControlFile, content, Durability::Kept);
}

float roundedMaxGivens(float maxGivens) {
  const double rounded = std::nearbyint(static_cast<double>(maxGivens));
  if (std::isnan(rounded)) return 0.0F;
  return static_cast<float>(std::clamp(rounded, -32768.0, 32767.0));
}

Tallies readTallies(Files& files) {
  FieldReader reader = openFieldReader(files, kCountFile);
  Tallies tallies;
  readValue(reader, tallies.trialCounter);
  // A counter of 0 marks a fresh file: whatever stands below it is not read.
  if (tallies.trialCounter != 0) {
    for (std::size_t slot = 0; slot < kStoredHistogramSlots; ++slot)
      readValue(reader, tallies.givensHistogram[slot]);
  }
  return tallies;
}

void writeTallies(Files& files, float firstValue, const GivensHistogram& histogram) {
  std::string content;
  appendValue(content, firstValue);
  for (std::size_t slot = 0; slot < kStoredHistogramSlots; ++slot)
    appendValue(content, histogram[slot]);
  files.replace(kCountFile, content, Durability::Kept);
}

}  // namespace sudoku
