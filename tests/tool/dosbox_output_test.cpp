/*
 * Checks that DosboxFaults picks the emulator's fault messages out of a console log and returns
 * nothing for an ordinary one.
 */
#include "dosbox/dosbox_output.h"

#include <gtest/gtest.h>

namespace {

TEST(DosboxFaults, PicksTheFaultsOutOfDosboxsConsole) {
    const std::string output =
        "DOSBox version 0.74-3\n"
        "CONFIG:Loading primary settings from config file dosbox.conf\n"
        "ALSA lib seq_hw.c:466:(snd_seq_hw_open) open /dev/snd/seq failed\n"
        "Illegal read from 393f7c, CS:IP     f000:    11c4\n"
        "SHELL:Redirect output to NUL\n"
        "Illegal write to af0000, CS:IP     f000:    11c4\n"
        "Illegal Unhandled Interrupt Called 6\n"
        "CPU:Exception 13 at 0x1234\n"
        "Exit to error: CPU:GRP5:Illegal Call 2\n";
    // The whole list is compared, so the faults must come complete, in the order of the log and
    // without line ends. The ALSA line reports a failure too, but of the host's sound system, and
    // must stay out.
    EXPECT_EQ(DosboxFaults(output),
              (std::vector<std::string>{"Illegal read from 393f7c, CS:IP     f000:    11c4",
                                        "Illegal write to af0000, CS:IP     f000:    11c4",
                                        "Illegal Unhandled Interrupt Called 6",
                                        "CPU:Exception 13 at 0x1234",
                                        "Exit to error: CPU:GRP5:Illegal Call 2"}));
}

// Ordinary startup messages and an empty log both give an empty list.
TEST(DosboxFaults, AnOrdinaryRunHasNone) {
    EXPECT_TRUE(DosboxFaults("DOSBox version 0.74-3\nMIDI:Opened device:none\n"
                             "SHELL:Redirect output to NUL\n")
                    .empty());
    EXPECT_TRUE(DosboxFaults("").empty());
}

}  // namespace
