// Start-up time and peak memory of zkprog on the offscreen platform: from starting the process to the
// main window's first paint (the program prints "shown" then), median of 20 runs, and the peak resident set
// of the child. The floor, measured the same way in the same run, is a plain Qt window holding as many
// labels, edits, check boxes, lists and buttons as zkprog's window (zkprog prints the counts after "shown").

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int runs = 20;

struct Run {
    double milliseconds = 0;
    double megabytes = 0;
};

struct Figures {
    double medianMs = 0;
    double medianMb = 0;
    double maxMb = 0;
};

// Starts the program, waits for its "shown" line and its end; what it prints after "shown" goes to after.
bool measure(const char* binary, const std::vector<std::string>& arguments, const std::string& home, Run& run,
             std::string* after = nullptr) {
    int output[2];
    if (pipe(output) != 0)
        return false;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(output[1], STDOUT_FILENO);
        close(output[0]);
        close(output[1]);
        // The toolkit's own notices would drown the figures.
        if (const int quiet = open("/dev/null", O_WRONLY); quiet >= 0)
            dup2(quiet, STDERR_FILENO);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("ZKPROG_EXIT_WHEN_SHOWN", "1", 1);
        setenv("ZKPROG_HOME", home.c_str(), 1);
        setenv("XDG_STATE_HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", home.c_str(), 1);
        std::vector<char*> argv{const_cast<char*>(binary)};
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(binary, argv.data());
        _exit(127);
    }
    close(output[1]);
    std::string said;
    char buffer[64];
    ssize_t got;
    while (said.find("shown\n") == std::string::npos && (got = read(output[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, static_cast<std::size_t>(got));
    const auto shown = std::chrono::steady_clock::now();
    while ((got = read(output[0], buffer, sizeof buffer)) > 0)
        said.append(buffer, static_cast<std::size_t>(got));
    close(output[0]);
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child || said.find("shown\n") == std::string::npos)
        return false;
    run.milliseconds = std::chrono::duration<double, std::milli>(shown - start).count();
    run.megabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
    if (after)
        *after = said.substr(said.find("shown\n") + 6);
    return true;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

bool figures(const char* binary, const std::vector<std::string>& arguments, const std::string& home,
             Figures& result) {
    std::vector<double> times;
    std::vector<double> memory;
    for (int i = 0; i < runs; ++i) {
        Run run;
        if (!measure(binary, arguments, home, run)) {
            std::fprintf(stderr, "%s did not show its window\n", binary);
            return false;
        }
        times.push_back(run.milliseconds);
        memory.push_back(run.megabytes);
    }
    result.medianMs = median(times);
    result.medianMb = median(memory);
    result.maxMb = *std::max_element(memory.begin(), memory.end());
    return true;
}

} // namespace

int main() {
    char pattern[] = "/tmp/zkprog-bench-XXXXXX";
    const char* home = mkdtemp(pattern);
    if (!home) {
        std::perror("mkdtemp");
        return 1;
    }
    Figures floor;
    Figures program;
    // Alternating would mix cache effects into both; one warm-up run of each comes first instead. zkprog's
    // tells the widget counts that the floor is built with.
    Run warmUp;
    std::string counts;
    if (!measure(ZKPROG_BINARY, {}, home, warmUp, &counts)) {
        std::fprintf(stderr, "zkprog did not show its window\n");
        return 1;
    }
    std::vector<std::string> floorArguments;
    std::istringstream words(counts);
    for (std::string word; words >> word;)
        floorArguments.push_back(word);
    measure(BARE_WINDOW_BINARY, floorArguments, home, warmUp);
    if (!figures(BARE_WINDOW_BINARY, floorArguments, home, floor) ||
        !figures(ZKPROG_BINARY, {}, home, program))
        return 1;

    std::printf("start-up to first paint, offscreen, median of %d runs\n", runs);
    std::printf("  widgets of the window and the floor: %s", counts.c_str());
    std::printf("  %-22s %8s %12s %10s\n", "", "time ms", "peak RSS MB", "(max MB)");
    std::printf("  %-22s %8.1f %12.1f %10.1f\n", "plain Qt window (floor)", floor.medianMs, floor.medianMb,
                floor.maxMb);
    std::printf("  %-22s %8.1f %12.1f %10.1f\n", "zkprog", program.medianMs, program.medianMb, program.maxMb);
    std::printf(
        "  zkprog / floor: time %.2fx (target 1.5x: %s), memory %.2fx\n", program.medianMs / floor.medianMs,
        program.medianMs <= 1.5 * floor.medianMs ? "met" : "NOT met", program.medianMb / floor.medianMb);
    std::printf("  target: median below 300 ms (%s), peak RSS below 80 MB (%s)\n",
                program.medianMs < 300 ? "met" : "NOT met", program.maxMb < 80 ? "met" : "NOT met");
    std::string cleanup = std::string("rm -rf '") + home + "'";
    return std::system(cleanup.c_str()) == 0 ? 0 : 1;
}
