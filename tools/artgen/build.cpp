/*
 * Hashes the inputs of each job, sorts the jobs into current and pending ones by their stamps,
 * makes the pending ones in list order and then deletes what no job names any more. The whole
 * pending list is built before the first job is made, so the progress lines can show a total.
 * Failures stay within their job: they are logged and counted, and the loop goes on.
 */
#include "build.h"

#include <fstream>
#include <ostream>
#include <set>
#include <stdexcept>

#include "mp3.h"
#include "picture.h"
#include "sound.h"
#include "stamps.h"

namespace artgen {
namespace {

namespace fs = std::filesystem;

// A copy depends on its source bytes alone, so a new toolHash does not make it again. Other jobs
// hash their entry, the defs and the name, with the tool hash mixed in, so a change to the shared
// defs remakes each of them.
std::uint64_t jobHash(const Job& job, std::uint64_t toolHash) {
  if (job.kind == Job::Kind::Copy) return hashBytes(readFileBytes(job.source));
  std::string key = job.entry->dump() + '\n' + job.defs->dump() + '\n' + job.name;
  return hashBytes(key, hashBytes(std::to_string(toolHash)));
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Makes the job into a temporary file beside the output, then renames it into place.
void make(const Job& job, const fs::path& out) {
  fs::create_directories(out.parent_path());
  fs::path temporary = out;
  // Appends to the file name, so a/b.png is first written as a/b.png.part in the same directory.
  temporary += ".part";
  try {
    switch (job.kind) {
      case Job::Kind::Picture:
        renderPicture(job, temporary);
        break;
      case Job::Kind::Sound:
        writeBytes(temporary, encodeMp3(synthesize(*job.entry, jobScope(job))));
        break;
      case Job::Kind::Copy:
        writeBytes(temporary, readFileBytes(job.source));
        break;
    }
  } catch (const std::exception& e) {
    fs::remove(temporary);
    throw std::runtime_error(job.source.string() + ": \"" + job.name + "\": " + e.what());
  }
  fs::rename(temporary, out);
}

const char* verb(Job::Kind kind) {
  switch (kind) {
    case Job::Kind::Picture:
      return "draw";
    case Job::Kind::Sound:
      return "sound";
    case Job::Kind::Copy:
      return "copy";
  }
  return "";
}

}  // namespace

BuildCounts build(const std::vector<Job>& jobs, const BuildOptions& options, std::ostream& log) {
  checkUnique(jobs);
  Stamps stamps(options.stamps);
  BuildCounts counts;
  std::vector<std::pair<const Job*, std::uint64_t>> pending;
  std::set<std::string> live;
  for (const Job& job : jobs) {
    // Up-to-date and failing jobs count as live too, which keeps their outputs out of the removal
    // loop below.
    live.insert(job.name);
    std::uint64_t hash = jobHash(job, options.toolHash);
    if (!options.force && stamps.current(job.name, hash, options.root)) {
      ++counts.upToDate;
    } else {
      pending.emplace_back(&job, hash);
    }
  }
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const auto& [job, hash] = pending[i];
    log << "artgen [" << i + 1 << "/" << pending.size() << "] " << verb(job->kind) << ' '
        << job->name << '\n'
        << std::flush;
    // The old stamp goes before the work starts and the new one comes only after success, so a job
    // that fails in between is not taken for current.
    stamps.forget(job->name);
    try {
      make(*job, options.root / job->name);
    } catch (const std::exception& e) {
      log << "artgen: error: " << e.what() << '\n' << std::flush;
      ++counts.failed;
      continue;
    }
    stamps.record(job->name, hash);
    ++(job->kind == Job::Kind::Copy ? counts.copied : counts.written);
  }
  for (const std::string& name : stamps.stale(live)) {
    log << "artgen remove " << name << '\n';
    fs::remove(options.root / name);
    stamps.forget(name);
    ++counts.removed;
  }
  return counts;
}

}  // namespace artgen
