// The methods of the host activity that the library registers and calls (activity_methods.h)
// against the activity class docs/phone-build.md gives a phone project, and against the
// stand-in activity the JNI tests run: the same names with the same JNI descriptors.

#include "activity_methods.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

using Methods = std::set<std::string>;  // "name descriptor"

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string descriptorOf(const std::string& type) {
  static const std::map<std::string, std::string> kTypes = {{"void", "V"},
                                                            {"boolean", "Z"},
                                                            {"int", "I"},
                                                            {"float", "F"},
                                                            {"String", "Ljava/lang/String;"}};
  const auto found = kTypes.find(type);
  return found == kTypes.end() ? "?" + type : found->second;
}

// "(int phase, float x)" and "void" give "(IF)V".
std::string descriptorOf(const std::string& parameters, const std::string& result) {
  std::string out = "(";
  std::istringstream in(parameters);
  for (std::string parameter; std::getline(in, parameter, ',');) {
    std::istringstream words(parameter);
    std::string type;
    words >> type;
    out += descriptorOf(type);
  }
  return out + ")" + descriptorOf(result);
}

// The methods of Java source `code` that `pattern` finds (groups: result, name, parameters).
Methods methodsIn(const std::string& code, const std::regex& pattern) {
  Methods out;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    out.insert((*it)[2].str() + " " + descriptorOf((*it)[3].str(), (*it)[1].str()));
  }
  return out;
}

const std::regex kNative(R"(static native (\w+) (\w+)\(([^)]*)\);)");
const std::regex kPublicStatic(R"(public static (\w+) (\w+)\(([^)]*)\))");

template <std::size_t N>
Methods listed(const stage::android::JavaMethod (&methods)[N]) {
  Methods out;
  for (const auto& m : methods) out.insert(std::string(m.name) + " " + m.descriptor);
  return out;
}

// The Java block of the document's section on the activity class.
std::string documentedActivity() {
  const std::string doc = readFile(std::string(STAGE_SOURCE_DIR) + "/docs/phone-build.md");
  const auto section = doc.find("## The activity class");
  const auto start = doc.find("```java\n", section);
  const auto end = doc.find("```\n", start + 8);
  if (section == std::string::npos || start == std::string::npos || end == std::string::npos) {
    return {};
  }
  return doc.substr(start, end - start);
}

TEST(ActivityMethods, TheDocumentedActivityHasExactlyTheMethodsOfTheLibrary) {
  const std::string code = documentedActivity();
  ASSERT_FALSE(code.empty()) << "no Java block in docs/phone-build.md";
  EXPECT_EQ(methodsIn(code, kNative), listed(stage::android::kNativeMethods));
  EXPECT_EQ(methodsIn(code, kPublicStatic), listed(stage::android::kHostMethods));
}

TEST(ActivityMethods, TheStandInDeclaresTheNativeMethodsAndHasEveryHostMethod) {
  const std::string dir = std::string(STAGE_SOURCE_DIR) + "/tests/jni/org/stablestyle/";
  const std::string standIn = readFile(dir + "app/AppActivity.java");
  const std::string host = readFile(dir + "test/HostActivity.java");
  EXPECT_EQ(methodsIn(standIn, kNative), listed(stage::android::kNativeMethods));
  Methods offered = methodsIn(standIn + host, kPublicStatic);
  for (const std::string& m : listed(stage::android::kHostMethods)) {
    EXPECT_TRUE(offered.contains(m)) << m;
  }
}

// The lists themselves: no name twice (JNI tells overloads apart, the library has none).
TEST(ActivityMethods, EachNameIsListedOnce) {
  std::set<std::string> names;
  for (const auto& m : stage::android::kNativeMethods) EXPECT_TRUE(names.insert(m.name).second);
  for (const auto& m : stage::android::kHostMethods) EXPECT_TRUE(names.insert(m.name).second);
}

}  // namespace
