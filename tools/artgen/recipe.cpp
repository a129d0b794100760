/*
 * Expands recipe entries and copied files into a flat list of jobs, one per output. `loadRecipe`
 * parses a file and passes each entry to `expandEntry`, which checks the name and makes one job,
 * or one per frame for a sequence. Jobs own what they need through shared pointers, so they
 * outlive the parsed document. `checkUnique` is a separate step over whatever list the caller has
 * gathered.
 */
#include "recipe.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace artgen {
namespace {

namespace fs = std::filesystem;

Json readJson(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::stringstream text;
  text << in.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::parse_error& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
}

// Output names are relative paths, so a leading slash is refused, and so is ".." anywhere, even
// inside a name such as "a..b.png".
void checkName(const std::string& name, const std::string& extension) {
  if (name.empty() || name[0] == '/' || name.find("..") != std::string::npos) {
    throw std::runtime_error("bad output name \"" + name + "\"");
  }
  if (name.size() < extension.size() ||
      name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
    throw std::runtime_error("\"" + name + "\" must end in " + extension);
  }
}

// Replaces the first "%d" without padding: "walk_%d.png" with frame 3 gives "walk_3.png". The
// pattern must contain "%d", which `expandEntry` has checked before calling.
std::string frameName(const std::string& pattern, int frame) {
  std::string name = pattern;
  name.replace(name.find("%d"), 2, std::to_string(frame));
  return name;
}

void expandEntry(const Json& entry, Job::Kind kind, const fs::path& file,
                 const std::shared_ptr<const Json>& defs, std::vector<Job>& out) {
  if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
    throw std::runtime_error("every entry needs a \"name\"");
  }
  std::string pattern = entry["name"];
  checkName(pattern, kind == Job::Kind::Picture ? ".png" : ".mp3");
  Job job;
  job.kind = kind;
  job.source = file;
  // Copied once and then shared by all frames of the sequence; the list it comes from is gone when
  // `loadRecipe` returns.
  job.entry = std::make_shared<const Json>(entry);
  job.defs = defs;
  job.var = entry.value("var", "n");
  bool sequence = entry.contains("frames");
  // Both or neither: frames without "%d" would all write the same file, and "%d" without frames
  // would stay in the name.
  if (sequence != (pattern.find("%d") != std::string::npos)) {
    throw std::runtime_error("\"" + pattern + "\": \"%d\" in the name goes with \"frames\"");
  }
  if (!sequence) {
    job.name = pattern;
    out.push_back(job);
    return;
  }
  const Json& frames = entry["frames"];
  if (!frames.is_array() || frames.size() != 2 || !frames[0].is_number_integer() ||
      !frames[1].is_number_integer() || frames[1].get<int>() < frames[0].get<int>()) {
    throw std::runtime_error("\"" + pattern + "\": frames must be [first, last]");
  }
  job.first = frames[0];
  // Both ends are included: [2, 5] gives first 2 and count 4, and [3, 3] gives a single frame.
  job.count = frames[1].get<int>() - job.first + 1;
  for (int n = job.first; n < job.first + job.count; ++n) {
    job.frame = n;
    job.name = frameName(pattern, n);
    out.push_back(job);
  }
}

}  // namespace

std::vector<Job> loadRecipe(const fs::path& file) {
  // Outside the `try`, because `readJson` already puts the file name in its errors and it would
  // otherwise appear twice.
  Json doc = readJson(file);
  std::vector<Job> jobs;
  try {
    checkMembers(doc, {"defs", "pictures", "sounds"}, "recipe file");
    auto defs = std::make_shared<const Json>(doc.value("defs", Json::object()));
    if (!defs->is_object()) throw std::runtime_error("\"defs\" must be an object");
    for (const auto& [kind, key] :
         {std::pair{Job::Kind::Picture, "pictures"}, std::pair{Job::Kind::Sound, "sounds"}}) {
      const Json& list = doc.value(key, Json::array());
      if (!list.is_array()) throw std::runtime_error(std::string(key) + " must be a list");
      for (const Json& entry : list) expandEntry(entry, kind, file, defs, jobs);
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(file.string() + ": " + e.what());
  }
  return jobs;
}

std::vector<Job> listCopies(const fs::path& dir) {
  std::vector<Job> jobs;
  // A missing directory counts as having nothing to copy.
  if (!fs::is_directory(dir)) return jobs;
  for (const auto& item : fs::recursive_directory_iterator(dir)) {
    if (!item.is_regular_file()) continue;
    Job job;
    job.kind = Job::Kind::Copy;
    job.source = item.path();
    job.name = fs::relative(item.path(), dir).generic_string();
    jobs.push_back(job);
  }
  // Directory iteration has no defined order; sorting makes the job list repeatable.
  std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) { return a.name < b.name; });
  return jobs;
}

void checkUnique(const std::vector<Job>& jobs) {
  // The pointers refer to elements of `jobs`, which stays unchanged while the map lives.
  std::map<std::string, const Job*> seen;
  for (const Job& job : jobs) {
    auto [it, fresh] = seen.emplace(job.name, &job);
    if (!fresh) {
      throw std::runtime_error("\"" + job.name + "\" is made by both " +
                               it->second->source.string() + " and " + job.source.string());
    }
  }
}

}  // namespace artgen
