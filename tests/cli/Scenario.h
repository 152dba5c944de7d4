// Script tests for tessaline-cli. A scenario file holds commands, one per
// line, followed by the files the commands work on:
//
//   # what the scenario shows
//   run encrypt --key-file key.txt letter.txt >message.txt
//   status 0
//   stderr-empty
//   -- key.txt --
//   correct horse battery staple
//   -- letter.txt --
//   Dear Ann,
//
// Commands (arguments are separated by spaces; "double quotes" keep spaces
// together; \n, \r, \t, \\ and \xHH (a character below 0x80) are escapes
// inside quotes, and \N is the line end of the system under test: LF, or
// CR LF for the Windows build):
//   run ARGS...        runs tessaline-cli in the scenario's folder; an argument
//                      "<FILE" feeds FILE to standard input, ">FILE" saves
//                      standard output to FILE
//   tty TEXT           the next run gets a terminal on which TEXT is typed
//   status N           exit status of the last run
//   stdout TEXT        standard output is exactly TEXT
//   stdout-file FILE   standard output equals FILE
//   stdout-has TEXT    standard output contains TEXT; likewise stderr-has
//   stderr-lacks TEXT  standard error does not contain TEXT
//   stderr TEXT        standard error is exactly TEXT
//   stdout-empty, stderr-empty
//   tty-lacks TEXT     what the terminal showed does not contain TEXT
//   tty-has TEXT       what the terminal showed contains TEXT
//   cmp FILE1 FILE2    both files hold the same bytes
//   exists FILE, missing FILE
//   env NAME=VALUE, unset NAME
//   mkdir DIR
//   lines FILE N       FILE has N lines
//   chomp FILE         removes the line end at the end of FILE
//   native FILE        every line end of FILE (LF, CR LF, CR) becomes \N
//   write FILE TEXT    FILE holds TEXT (UTF-8); every file a scenario writes
//                      is its owner's alone (mode 600)
//   chmod FILE MODE    FILE gets the permissions MODE (octal)
//   repeat FILE N TEXT FILE holds TEXT N times
//   join FILE PART...  FILE holds the PART files one after another
//   endless FIFO TEXT  FIFO is a named pipe that, during the next run, gives
//                      TEXT over and over until its reader closes it
//   sized FILE N       FILE holds N zero bytes, without taking the room on disk
//   encode FILE ENC    re-encodes FILE (written as UTF-8) in ENC: utf-16le or
//                      utf-16be (with a byte-order mark), or windows-1252
//   skip-on SYSTEM REASON
//                      the rest of the scenario does not hold on SYSTEM,
//                      windows (the Windows build, run with TSN_CLI_EXE set
//                      to a .exe) or posix, for REASON, which the skipped
//                      test reports
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

struct ScenarioStep {
    int line = 0;
    QString command;
    QStringList args;
};

struct Scenario {
    QString name;
    QList<ScenarioStep> steps;
    QMap<QString, QByteArray> files;
};

// Parses a scenario whose \N stands for lineEnd; false with *error on a
// malformed file.
bool ParseScenario(const QString &name, const QByteArray &content, const QString &lineEnd, Scenario *scenario,
                   QString *error);

// Splits a command line into arguments, resolving quotes and escapes.
QStringList SplitArguments(const QString &line, const QString &lineEnd);
