// A GET into a temporary file beside its destination, moved into place when complete.

#include "curl/curl_download_transport.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "curl/curl_easy.h"
#include "stage/whole_file.h"

namespace stage::curl {

namespace {

// Negative, so it cannot be mistaken for a curl result code or an HTTP status.
constexpr int kLocalError = -1;

// Reads errno, so nothing that may change it can run in between; as an argument of `discard`, the
// text is built before the file is removed.
DownloadResult localFailure(const std::string& what, const std::string& path) {
  DownloadResult result;
  result.errorCode = kLocalError;
  result.error = what + " " + path + ": " + std::strerror(errno);
  return result;
}

// Owns the easy handle and the open file; `file_` is non-null until `finish` closes it. curl holds
// raw pointers to this object and to `error_`, so it must stay at one address.
class DownloadTransfer : public Transfer {
 public:
  DownloadTransfer(EasyHandle handle, std::FILE* file, std::string temporary, std::string path,
                   std::size_t maxBytes, std::function<void(DownloadResult)> done)
      : handle_(std::move(handle)),
        file_(file),
        limit_(maxBytes),
        temporary_(std::move(temporary)),
        path_(std::move(path)),
        done_(std::move(done)) {
    curl_easy_setopt(handle_.get(), CURLOPT_WRITEFUNCTION, &DownloadTransfer::write);
    curl_easy_setopt(handle_.get(), CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle_.get(), CURLOPT_ERRORBUFFER, error_);
  }

  ~DownloadTransfer() override {
    if (file_) {
      std::fclose(file_);
      std::remove(temporary_.c_str());
    }
  }

  CURL* handle() override { return handle_.get(); }

  void finish(CURLcode code) override {
    const long status = responseStatus(handle_.get());
    // Closing flushes buffered bytes, so a late write failure is seen before the rename; the null
    // left in `file_` keeps the destructor from closing it again.
    const bool closed = std::fclose(std::exchange(file_, nullptr)) == 0;
    if (code == CURLE_OK && isSuccessStatus(status) && !limit_.exceeded()) {
      done_(closed ? moveIntoPlace() : discard(localFailure("cannot write", temporary_)));
      return;
    }
    DownloadResult result;
    // The limit is tested first because a refused chunk arrives here as curl's write error: an
    // oversized body gives CURLE_FILESIZE_EXCEEDED, a completed 404 gives 404.
    result.errorCode = limit_.exceeded()  ? static_cast<int>(CURLE_FILESIZE_EXCEEDED)
                       : code != CURLE_OK ? static_cast<int>(code)
                                          : static_cast<int>(status);
    result.error = describeFailure(code, error_, status, limit_);
    done_(discard(std::move(result)));
  }

 private:
  // A short count makes curl end the transfer with a write error.
  static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
    auto* transfer = static_cast<DownloadTransfer*>(self);
    // The chunk is counted before it is written: with 100 bytes left, a 150-byte chunk is refused
    // and none of it reaches the file.
    if (!transfer->limit_.take(size * count)) return 0;
    // fwrite returns items while curl expects bytes; a full disk gives a smaller product.
    return std::fwrite(data, size, count, transfer->file_) * size;
  }

  DownloadResult moveIntoPlace() {
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) {
      return discard(localFailure("cannot move the download onto", path_));
    }
    DownloadResult result;
    result.ok = true;
    return result;
  }

  DownloadResult discard(DownloadResult result) {
    std::remove(temporary_.c_str());
    return result;
  }

  EasyHandle handle_;
  std::FILE* file_;
  BodyLimit limit_;
  std::string temporary_;
  std::string path_;
  std::function<void(DownloadResult)> done_;
  char error_[CURL_ERROR_SIZE] = {};
};

}  // namespace

void CurlDownloadTransport::download(const std::string& url, const std::string& path,
                                     int connectTimeoutSeconds,
                                     std::function<void(DownloadResult)> done) {
  std::string temporary;
  std::FILE* file = createPartialFile(path, temporary);
  if (!file) {
    done(localFailure("cannot create a temporary file for", path));
    return;
  }
  EasyHandle handle = makeGetHandle(url, connectTimeoutSeconds, limits_);
  // No transfer owns the file yet, so it is closed and removed here.
  if (!handle) {
    std::fclose(file);
    std::remove(temporary.c_str());
    DownloadResult failed;
    failed.errorCode = kLocalError;
    failed.error = "cannot start a transfer";
    done(std::move(failed));
    return;
  }
  // The file and its temporary name now belong to the transfer.
  worker_.submit(std::make_unique<DownloadTransfer>(std::move(handle), file, std::move(temporary),
                                                    path, limits_.maxBytes, std::move(done)));
}

}  // namespace stage::curl
