// Every renderer program compiled and linked by Mesa's software driver under
// Xvfb, in a GL ES 3.0 context with the phone header and in a GL 3.3 core
// context with the desktop one, through a child program that owns the context.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include "engine/render/gl_renderer.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* const kServer = "xvfb-run -a -s \"-screen 0 640x480x24\" ";

int shell(const std::string& command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct DialectCase {
    const char* name;
    GlDialect dialect;
    // Whether the GLSL 3.30-only probe may link: only where the desktop header rules.
    bool probe_links;
};

void PrintTo(const DialectCase& c, std::ostream* os) { *os << c.name; }

const DialectCase kCases[] = {
    {"es", GlDialect::es, false},
    {"desktop", GlDialect::desktop, true},
};

class ShaderDialect : public ::testing::TestWithParam<DialectCase> {
protected:
    static void SetUpTestSuite() {
        if (shell("command -v xvfb-run > /dev/null 2>&1") != 0) skip_ = "xvfb-run is not installed";
        else if (shell(std::string(kServer) + "true > /dev/null 2>&1") != 0) skip_ = "no X server can be started";
    }

    // The child's report for one dialect, and its exit code.
    static std::string run(const char* dialect, int& exit_code) {
        fs::path out = fs::temp_directory_path() /
                       ("varnok_shaders_" + std::to_string(::getpid()) + "_" + dialect + ".txt");
        exit_code = shell(std::string(kServer) + "env LIBGL_ALWAYS_SOFTWARE=1 " + VARNOK_SHADER_CHECK + " " +
                          dialect + " > " + out.string() + " 2>&1");
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        std::error_code ec;
        fs::remove(out, ec);
        return s.str();
    }

    static inline std::string skip_;
};

TEST_P(ShaderDialect, every_program_compiles_and_links) {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
    const DialectCase& c = GetParam();
    int exit_code = -1;
    std::string report = run(c.name, exit_code);
    if (exit_code == 3) GTEST_SKIP() << report;
    std::printf("%s", report.c_str());
    EXPECT_EQ(exit_code, 0) << report;
    ASSERT_FALSE(gl_shader_programs().empty());
    for (const GlShaderSource& program : gl_shader_programs())
        EXPECT_NE(report.find(std::string("ok ") + program.name + "\n"), std::string::npos) << program.name << "\n"
                                                                                            << report;
    const char* probe = c.probe_links ? "ok dialect_probe\n" : "failed dialect_probe: ";
    EXPECT_NE(report.find(probe), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Contexts, ShaderDialect, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
