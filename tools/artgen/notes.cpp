/*
 * Turns note text into timed frequencies. parseNotes splits the string at white space, keeps a
 * running beat so that each slot starts where the last one ended, and has noteFrequency convert
 * each name of a chord.
 */
#include "notes.h"

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace artgen {

double noteFrequency(const std::string& name) {
  static const int offsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
  auto bad = [&] { return std::runtime_error("bad note name \"" + name + "\""); };
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw bad();
  int semitone = offsets[name[0] - 'A'];
  std::size_t pos = 1;
  if (name[pos] == '#') {
    ++semitone;
    ++pos;
  } else if (name[pos] == 'b') {
    --semitone;
    ++pos;
  }
  // Exactly one digit must remain. The length test comes first, so "C#" is refused before
  // name[pos] is used.
  if (pos + 1 != name.size() || name[pos] < '0' || name[pos] > '8') throw bad();
  int octave = name[pos] - '0';
  // Counts semitones so that A4 is 69. C#5 gives (5 + 1) * 12 + 1 = 73, four above A4, so about
  // 554.37 Hz. Cb4 gives 59, the same as B3.
  int midi = (octave + 1) * 12 + semitone;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<NoteEvent> parseNotes(const std::string& text) {
  std::vector<NoteEvent> events;
  std::istringstream in(text);
  std::string token;
  double beat = 0;
  while (in >> token) {
    NoteEvent event;
    event.beat = beat;
    std::string pitch = token;
    if (auto colon = token.find(':'); colon != std::string::npos) {
      pitch = token.substr(0, colon);
      try {
        event.beats = std::stod(token.substr(colon + 1));
      } catch (const std::exception&) {
        throw std::runtime_error("bad length in note \"" + token + "\"");
      }
      if (event.beats <= 0) throw std::runtime_error("note \"" + token + "\" has no length");
    }
    // A rest still becomes an event and takes up its beats, just without frequencies.
    if (pitch != "r") {
      std::istringstream chord(pitch);
      std::string one;
      while (std::getline(chord, one, '+')) event.frequencies.push_back(noteFrequency(one));
    }
    // "C5:0.5 E5 r:1" starts its slots at 0, 0.5 and 1.5; E5 has the default length 1.
    beat += event.beats;
    events.push_back(event);
  }
  return events;
}

}  // namespace artgen
