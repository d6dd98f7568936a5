/*
 * Turns soak scripts into text and back. ParseScript reads line by line, handles the level, seed
 * and start lines itself and hands each other line that is neither blank nor a comment to
 * ParseAction. That takes a line starting with a brace as a solution move and otherwise splits it
 * at semicolons for ParseStep. The ToText methods write the same line forms. ParseScript and
 * ParseAction reset their output and then fill it as they go, so after a false return it may hold
 * a partial result.
 */
#include "tools/soak/SoakScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace soak {

namespace {

// Longest gesture wait and start a script may ask for: an hour of frames.
constexpr long kMaxFrames = 60L * 60 * 60;

// Strips "\r" too, so a script with CRLF line ends reads the same. Blank text returns early
// because substr would throw on npos.
std::string Trim(const std::string& s) {
  const size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> Words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The whole word must be used up, so "0.5x" fails. from_chars also accepts "inf" and "nan", which
// the last test turns away. `out` may have been written even when this returns false.
bool ReadFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

// The range of T is the limit: a value too large for it fails instead of wrapping, and the
// unsigned seed refuses "-1".
template <class T>
bool ReadWhole(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Both bounds are inclusive. `out` is already written when the range test fails, so use it only
// after true.
bool ReadCount(const std::string& text, long low, long high, long& out) {
  return ReadWhole(text, out) && out >= low && out <= high;
}

bool ParseStep(const std::string& text, PointerStep& step, std::string& error) {
  const std::vector<std::string> w = Words(text);
  if (w.empty()) {
    error = "an empty step";
    return false;
  }
  const std::string& verb = w[0];
  long frames = 0;
  // Indexes w[1] and w[2] unchecked, so each branch must test w.size() before calling it.
  auto point = [&] { return ReadFloat(w[1], step.at.x) && ReadFloat(w[2], step.at.y); };
  auto count = [&](const std::string& word) {
    // At least one frame and at most 60 * 60 * 60 = 216000, which the cast to int keeps whole.
    if (!ReadCount(word, 1, kMaxFrames, frames)) return false;
    step.frames = static_cast<int>(frames);
    return true;
  };
  std::string usage;
  if (verb == "press" || verb == "move" || verb == "tap") {
    step.kind = verb == "press"  ? PointerStep::Kind::PRESS
                : verb == "move" ? PointerStep::Kind::MOVE
                                 : PointerStep::Kind::TAP;
    if (w.size() == 3 && point()) return true;
    usage = "two numbers, the viewport point";
  } else if (verb == "glide") {
    step.kind = PointerStep::Kind::GLIDE;
    if (w.size() == 4 && point() && count(w[3])) return true;
    usage = "the viewport point and a number of frames";
  } else if (verb == "wait") {
    step.kind = PointerStep::Kind::WAIT;
    if (w.size() == 2 && count(w[1])) return true;
    usage = "a number of frames from 1 to " + std::to_string(kMaxFrames);
  } else if (verb == "release") {
    step.kind = PointerStep::Kind::RELEASE;
    if (w.size() == 1) return true;
    usage = "nothing";
  } else {
    error = "unknown step \"" + text +
            "\" (press X Y, move X Y, glide X Y N, wait N, release, tap X Y, settle)";
    return false;
  }
  // Reached when the verb is known but its arguments are not: "press 0.5" reports that "press"
  // takes two numbers.
  error = "\"" + verb + "\" takes " + usage;
  return false;
}

}  // namespace

std::string FloatText(float v) {
  char buf[32];
  // to_chars writes no terminating zero, so the string is built from the range it filled.
  auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, ptr) : "nan";
}

std::string SoakAction::ToText() const {
  if (isSolution) return solution.ToString();
  std::string out;
  for (const PointerStep& s : steps) {
    if (!out.empty()) out += "; ";
    switch (s.kind) {
      case PointerStep::Kind::PRESS:
      case PointerStep::Kind::MOVE:
      case PointerStep::Kind::TAP:
        out += (s.kind == PointerStep::Kind::PRESS  ? "press "
                : s.kind == PointerStep::Kind::MOVE ? "move "
                                                    : "tap ") +
               FloatText(s.at.x) + " " + FloatText(s.at.y);
        break;
      case PointerStep::Kind::GLIDE:
        out +=
            "glide " + FloatText(s.at.x) + " " + FloatText(s.at.y) + " " + std::to_string(s.frames);
        break;
      case PointerStep::Kind::WAIT:
        out += "wait " + std::to_string(s.frames);
        break;
      case PointerStep::Kind::RELEASE:
        out += "release";
        break;
    }
  }
  // A gesture without steps is just "settle", which ParseAction accepts as an action.
  if (settle) out += out.empty() ? "settle" : "; settle";
  return out;
}

std::string SoakScript::HeaderText() const {
  std::string out;
  std::istringstream lines(note);
  // Every line of the note gets its own "# "; otherwise ParseScript would take its second line for
  // an action.
  for (std::string l; std::getline(lines, l);) out += "# " + l + "\n";
  out += "level " + level + "\n";
  out += "seed " + std::to_string(seed) + "\n";
  out += "start " +
         (startFrames == kStartAfterIntro ? std::string("intro") : std::to_string(startFrames)) +
         "\n";
  return out;
}

std::string SoakScript::ToText() const {
  std::string out = HeaderText();
  for (const SoakAction& a : actions) out += a.ToText() + "\n";
  return out;
}

bool ParseAction(const std::string& line, SoakAction& out, std::string& error) {
  out = SoakAction();
  const std::string text = Trim(line);
  if (!text.empty() && text[0] == '{') {
    out.isSolution = true;
    return session::Move::Parse(text, out.solution, error);
  }
  // SoakAction starts with settle true, which suits the solution branch above. A gesture settles
  // only if it says so, and the loop also reads this flag to see that "settle" has gone by.
  out.settle = false;
  std::istringstream parts(text);
  // getline yields nothing after a final ";", so "release;" is one step, while "release;;settle"
  // has an empty one and fails.
  for (std::string part; std::getline(parts, part, ';');) {
    part = Trim(part);
    if (out.settle) {
      error = "\"settle\" ends a gesture";
      return false;
    }
    if (part == "settle") {
      out.settle = true;
      continue;
    }
    PointerStep step;
    if (!ParseStep(part, step, error)) return false;
    out.steps.push_back(step);
  }
  if (out.steps.empty() && !out.settle) {
    error = "an empty action";
    return false;
  }
  return true;
}

// The level, seed and start lines may stand in any order, and a repeated one replaces the earlier
// value. Only the level is required.
bool ParseScript(const std::string& text, SoakScript& out, std::string& error) {
  out = SoakScript();
  bool hasLevel = false;
  std::istringstream lines(text);
  int number = 0;
  for (std::string raw; std::getline(lines, raw);) {
    // Counts skipped lines too, so the number in an error matches the line in an editor.
    ++number;
    const std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    const std::vector<std::string> w = Words(line);
    if (w[0] == "level") {
      if (w.size() != 2) return fail("\"level\" takes one level name");
      out.level = w[1];
      hasLevel = true;
    } else if (w[0] == "seed") {
      if (w.size() != 2 || !ReadWhole(w[1], out.seed)) return fail("\"seed\" takes a whole number");
    } else if (w[0] == "start") {
      // Zero frames is allowed here, unlike in a step. kStartAfterIntro is -1, outside the
      // accepted range, so no count can be mistaken for it.
      long frames = 0;
      if (w.size() == 2 && w[1] == "intro")
        out.startFrames = SoakScript::kStartAfterIntro;
      else if (w.size() == 2 && ReadCount(w[1], 0, kMaxFrames, frames))
        out.startFrames = static_cast<int>(frames);
      else
        return fail("\"start\" takes \"intro\" or a number of frames");
    } else {
      SoakAction a;
      std::string why;
      if (!ParseAction(line, a, why)) return fail(why);
      out.actions.push_back(std::move(a));
    }
  }
  if (!hasLevel) {
    error = "no \"level\" line";
    return false;
  }
  return true;
}

}  // namespace soak
