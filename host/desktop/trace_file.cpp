// TraceFile: JSON Lines output of the trace.

#include "trace_file.h"

namespace stablestyle::desktop {

std::unique_ptr<TraceFile> TraceFile::open(const std::string& path, std::string& error) {
  std::ofstream out(path, std::ios::out | std::ios::trunc);
  if (!out) {
    error = "cannot write the trace file " + path;
    return nullptr;
  }
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<TraceFile>(new TraceFile(std::move(out), path));
}

void TraceFile::write(const stage::TraceEvent& event) {
  if (failed_) return;
  out_ << event.toJsonLine() << '\n';
  out_.flush();
  // Read after the flush, because a full disk may show only when the buffered line is really
  // written out.
  failed_ = !out_;
}

}  // namespace stablestyle::desktop
