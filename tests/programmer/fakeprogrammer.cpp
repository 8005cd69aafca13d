// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// A stand-in for a chip programmer's command-line tool, as minipro behaves: everything on standard
// error, progress drawn as "\r\e[K<label>NN%", "OK" at the end of each step, exit status 1 for every
// failure. The chip is a file (--chip), never a device. Told so, it fails as real chips and
// programmers do:
//   --stop-at N         the write stops after N bytes (the rest stays as it was) and still says OK
//   --and               programs by AND, as an EPROM that was not erased takes the new bits
//   --stuck-high BIT    data line BIT reads as 1
//   --hang              prints nothing and waits for ever
//   --child-pid FILE    starts a child that waits for ever; writes "CHILD OWN" (the two pids) to FILE
//   --ignore-interrupt  does not end on SIGINT
//   --flood N           prints N lines first
//   --exit N            ends with status N after its step (with minipro's failure words when not 0)
//   --log FILE          appends its arguments to FILE, each ended by a NUL byte
// Steps: -w IMAGE writes, -r DUMP reads (standard output for "-"), -b checks that the chip is blank.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::vector<unsigned char> readFile(const std::string& path)
{
    std::vector<unsigned char> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    unsigned char block[65536];
    for (size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    std::fclose(file);
    return bytes;
}

bool writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
    FILE* file = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return (path == "-" ? std::fflush(file) == 0 : std::fclose(file) == 0) && written;
}

// "\r\e[KLabel  NN%" in steps, then "\r\e[KLabel  0.01Sec  OK".
void drawProgress(const char* label)
{
    for (int percent = 0; percent <= 100; percent += 10)
        std::fprintf(stderr, "\r\033[K%s  %d%%", label, percent);
    std::fprintf(stderr, "\r\033[K%s  0.01Sec  OK\n", label);
}

[[noreturn]] void failWith(const char* text)
{
    std::fprintf(stderr, "%s\n", text);
    std::exit(1);
}

}  // namespace

int main(int argc, char* argv[])
{
    std::string chip, image, dump, log, childPidFile;
    long stopAt = -1, flood = 0, exitStatus = 0;
    int stuckHigh = -1;
    bool programByAnd = false, hang = false, blank = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const bool hasValue = i + 1 < argc;
        if (option == "--and")
            programByAnd = true;
        else if (option == "--hang")
            hang = true;
        else if (option == "--ignore-interrupt")
            std::signal(SIGINT, SIG_IGN);
        else if (option == "-b")
            blank = true;
        else if (!hasValue)
            failWith("Invalid option or missing value.");
        else if (option == "--chip")
            chip = argv[++i];
        else if (option == "-w")
            image = argv[++i];
        else if (option == "-r")
            dump = argv[++i];
        else if (option == "-p")
            ++i;
        else if (option == "--log")
            log = argv[++i];
        else if (option == "--child-pid")
            childPidFile = argv[++i];
        else if (option == "--stop-at")
            stopAt = std::atol(argv[++i]);
        else if (option == "--stuck-high")
            stuckHigh = std::atoi(argv[++i]);
        else if (option == "--flood")
            flood = std::atol(argv[++i]);
        else if (option == "--exit")
            exitStatus = std::atol(argv[++i]);
        else
            failWith("Invalid option or missing value.");
    }
    if (!log.empty()) {
        FILE* file = std::fopen(log.c_str(), "ab");
        for (int i = 0; file && i < argc; ++i)
            std::fwrite(argv[i], 1, std::strlen(argv[i]) + 1, file);
        if (file)
            std::fclose(file);
    }
    if (!childPidFile.empty()) {
        const pid_t child = fork();
        if (child == 0) {
            for (;;)
                pause();
        }
        FILE* file = std::fopen(childPidFile.c_str(), "w");
        if (file) {
            std::fprintf(file, "%d %d\n", int(child), int(getpid()));
            std::fclose(file);
        }
    }
    if (hang) {
        for (;;)
            pause();
    }
    for (long line = 1; line <= flood; ++line)
        std::fprintf(stderr, "Flood line %ld of %ld\n", line, flood);
    if (chip.empty())
        failWith("No chip file given (--chip).");
    std::fprintf(stderr, "Found TL866II+ 04.2.132 (0x284)\nChip ID OK: 0x0000\n");

    std::vector<unsigned char> content = readFile(chip);
    if (!image.empty()) {
        const std::vector<unsigned char> bytes = readFile(image);
        if (content.size() < bytes.size())
            content.resize(bytes.size(), 0xFF);
        const size_t programmed = stopAt >= 0 && size_t(stopAt) < bytes.size() ? size_t(stopAt) : bytes.size();
        for (size_t i = 0; i < programmed; ++i)
            content[i] = programByAnd ? content[i] & bytes[i] : bytes[i];
        if (!writeFile(chip, content))
            failWith("Cannot write the chip file.");
        drawProgress("Writing Code...");
    }
    if (!dump.empty()) {
        std::vector<unsigned char> read = content;
        if (stuckHigh >= 0)
            for (unsigned char& byte : read)
                byte |= (unsigned char)(1u << stuckHigh);
        if (!writeFile(dump, read))
            failWith("Cannot write the dump file.");
        drawProgress("Reading Code...");
    }
    if (blank) {
        for (size_t i = 0; i < content.size(); ++i) {
            if (content[i] != 0xFF) {
                std::fprintf(stderr, "Blank check failed at address 0x%zX\n", i);
                return 1;
            }
        }
        std::fprintf(stderr, "Blank check OK\n");
    }
    if (exitStatus != 0)
        std::fprintf(stderr, "Verification failed at address 0x1234: File=0x12, Device=0x34\n");
    return int(exitStatus);
}
