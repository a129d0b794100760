#include "jni_call.h"

#include <vector>

namespace stage::android {

namespace {

// The environment to call through, or null when none can be had or the caller has an
// exception of its own pending.
JNIEnv* usable(const ThreadEnv& env) {
  JNIEnv* e = env.get();
  return e && !e->ExceptionCheck() ? e : nullptr;
}

jclass findClass(JNIEnv* env, const std::string& className) {
  if (!env) return nullptr;
  jclass found = env->FindClass(className.c_str());
  if (clearException(env)) return nullptr;
  return found;
}

// The length of the UTF-8 sequence that starts `text` at `i` and its code point; 0 when the
// bytes there are not one.
int decodeUtf8(const std::string& text, std::size_t i, char32_t& code) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char first = byte(i);
  int length = first < 0x80         ? 1
               : (first >> 5) == 6  ? 2
               : (first >> 4) == 14 ? 3
               : (first >> 3) == 30 ? 4
                                    : 0;
  const auto count = static_cast<std::size_t>(length);
  if (length == 0 || i + count > text.size()) return 0;
  code = length == 1 ? first : first & (0x7F >> length);
  for (std::size_t k = 1; k < count; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

void appendUtf8(std::string& out, char32_t code) {
  const auto put = [&out](unsigned v) { out.push_back(static_cast<char>(v)); };
  if (code < 0x80) {
    put(code);
  } else if (code < 0x800) {
    put(0xC0 | (code >> 6));
    put(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    put(0xE0 | (code >> 12));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  } else {
    put(0xF0 | (code >> 18));
    put(0x80 | ((code >> 12) & 0x3F));
    put(0x80 | ((code >> 6) & 0x3F));
    put(0x80 | (code & 0x3F));
  }
}

}  // namespace

bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

jstring newJavaString(JNIEnv* env, const std::string& text) {
  std::vector<jchar> units;
  units.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t code = 0;
    const int length = decodeUtf8(text, i, code);
    if (length == 0) {
      units.push_back(0xFFFD);
      ++i;
      continue;
    }
    if (code >= 0x10000) {
      units.push_back(static_cast<jchar>(0xD800 + ((code - 0x10000) >> 10)));
      units.push_back(static_cast<jchar>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      units.push_back(static_cast<jchar>(code));
    }
    i += static_cast<std::size_t>(length);
  }
  jstring made = env->NewString(units.data(), static_cast<jsize>(units.size()));
  if (clearException(env)) return nullptr;
  return made;
}

// UTF-8 from the string's UTF-16 (JNI's own UTF functions give modified UTF-8, which writes a
// code point beyond 16 bits as two 3-byte halves); a lone surrogate becomes U+FFFD.
std::string copyOf(JNIEnv* env, jstring text) {
  if (!text) return {};
  const jsize length = env->GetStringLength(text);
  std::vector<jchar> units(static_cast<std::size_t>(length));
  env->GetStringRegion(text, 0, length, units.data());
  if (clearException(env)) return {};
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    char32_t code = units[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
        units[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (units[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    appendUtf8(out, code);
  }
  return out;
}

JniCall::JniCall(JavaVM* vm, const std::string& className, const char* method,
                 const char* descriptor)
    : thread_(vm), env_(usable(thread_)), type_(env_, findClass(env_, className)) {
  if (!type_) return;
  id_ = env_->GetStaticMethodID(type_.get(), method, descriptor);
  if (clearException(env_)) id_ = nullptr;
}

}  // namespace stage::android
