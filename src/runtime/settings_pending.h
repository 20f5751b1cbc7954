#pragma once
// What this run must still write to the settings file: its saves that no
// flush has put on disk yet, and whether its latest flush failed.
//
// Guarantee: a save that failed loses none of this run's values (the next
// flush writes them), and never puts back, over what another copy saved
// since, anything but this run's own saves.
// The fault it answers: QSettings keeps the first error it met for the rest
// of its life, so after a failed write every later flush would report a
// failure; the store then starts again from a fresh QSettings, which knows
// only the file, and gives it this run's saves again. Only those: the rest of
// what the old QSettings held may be older than the file.
// Kept by: SettingsStoreTest.FlushSucceedsAgainOnceTheStoreCanBeWritten and
// .ASaveThatFailedDoesNotLaterUndoWhatAnotherCopySaved (tests/runtime),
// CartellaBloccata.WhatTheRunHeldIsWrittenOnceTheFolderCanBeWrittenAgain
// (tests/faults).

#include <QString>
#include <map>
#include <set>

class QSettings;

namespace rt {

class PendingWrites {
public:
    // A save of this run, by application and QSettings' key.
    void record(const QString& app, const QString& key, const QString& value) { values_[app][key] = value; }
    // The saves are on disk, or gone with the application.
    void forget(const QString& app) { values_.erase(app); }
    void noteFailure(const QString& app) { failed_.insert(app); }
    // Whether the latest flush failed, which is forgotten now.
    bool takeFailure(const QString& app) { return failed_.erase(app) != 0; }
    // Whether anything is still to be written.
    bool any(const QString& app) const { return values_.count(app) != 0 || failed_.count(app) != 0; }
    // Gives a fresh QSettings this run's saves again.
    void applyTo(const QString& app, QSettings& settings) const;

private:
    std::map<QString, std::map<QString, QString>> values_;
    std::set<QString> failed_;  // applications whose latest flush failed
};

}  // namespace rt
