#pragma once
// Note names ("A4", "C#5", "Bb3") and note strings ("C5:0.5 E5 r:1 C4+E4+G4:2").

#include <string>
#include <vector>

namespace artgen {

// Frequency in Hz of a note name; A4 = 440 Hz, equal temperament. Throws on a bad name.
double noteFrequency(const std::string& name);

struct NoteEvent {
  double beat = 0;                  // start, in beats from the beginning of the string
  double beats = 1;                 // length of the slot
  std::vector<double> frequencies;  // empty for a rest
};

// Parses space-separated tokens NOTE[:BEATS], where NOTE is a name, a chord "C4+E4" or "r".
std::vector<NoteEvent> parseNotes(const std::string& text);

}  // namespace artgen
