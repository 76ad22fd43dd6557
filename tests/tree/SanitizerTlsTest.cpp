#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>

// The sanitized runs' options (scripts/test) must let the leak check at exit
// survive a library's thread-local block that starts 16 bytes into a page: an
// interceptor of __tls_get_addr takes such a block for one with an old glibc
// header and reads a bogus range that its tracer then dies scanning.
TEST(SanitizedRun, LeakCheckSurvivesAThreadLocalBlockSixteenBytesIntoAPage) {
    const char* options = std::getenv("ASAN_OPTIONS");
    std::string childOptions = std::string(options != nullptr ? options : "") +
                               ":quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
    const std::string command =
        "ASAN_OPTIONS='" + childOptions + "' '" DUVA_TLS_CHILD "' '" DUVA_TLS_MODULE "' 2>&1";
    FILE* child = popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    std::array<char, 512> chunk;
    while (std::fgets(chunk.data(), int(chunk.size()), child) != nullptr)
        output += chunk.data();
    const int status = pclose(child);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no sanitized build, or the block could not be placed";
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    EXPECT_EQ(output.find("LeakSanitizer has encountered a fatal error"), std::string::npos) << output;
}
