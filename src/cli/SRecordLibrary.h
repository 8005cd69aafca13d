// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

// The parts of SRecord's library that quorlix-cli uses. Debian's libsrecord-dev ships the library
// with its Motorola S-record classes and the program-name setter, but without their headers; they are
// declared here as the library defines them (only their factories and the setter are called).
#include <srecord/input/file.h>
#include <srecord/input/file/intel.h>
#include <srecord/output/file.h>
#include <srecord/output/file/intel.h>
#include <srecord/record.h>

#include <string>

namespace srecord {

class output_file_motorola : public output_file {
public:
    static pointer create(const std::string& file_name);
};

class input_file_motorola : public input_file {
public:
    static pointer create(const std::string& file_name);
};

// The name the library puts before the messages of its fatal errors.
void progname_set(char* name);

}  // namespace srecord
