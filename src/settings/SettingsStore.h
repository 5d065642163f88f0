#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <utility>

#include "serial/LineSettings.h"

// The six stored serial list positions.
struct SerialSettings {
    int portIndex = 0;         // "1".."8": position 0 is COM1
    int baudIndex = 0;         // "1200".."115200"
    int dataBitsIndex = 1;     // "8", "7": the default is position 1, 7 data bits
    int stopBitsIndex = 0;     // "1", "1.5", "2"
    int parityIndex = 0;       // "NONE", "ODD", "EVEN"
    int flowControlIndex = 0;  // "NONE", "XON/XOFF": stored and shown, never applied to the port
};

// The persistent settings: an INI file (QSettings) with the groups "ComStatus" (serial link)
// and "OtherSet" (default path, export and import choices). Every reader sees the file as it is
// when it needs a value (the file is parsed again only when it changed since the last read, so a
// big file costs its parse once), every writer writes at once. The store shows nothing: a
// save returns the system's messages for its caller to show. The file is the one named by
// VELLCOMM_CONFIG, else the user's config folder's VellSoft/VellComm.conf.
//
// As with registry keys, the groups exist only once CreateSettingsKeys has
// made them (the COM setting page does at start-up). Until then every Load gives the defaults
// without a message, and every Save gives "Save Com set failed" / "Save User set failed", writes
// nothing and is not `opened`. Tests of dialogs that save call CreateSettingsKeys first.
// A value that is missing, not exactly one digit, or of another form reads as its default; a
// position that is not a single digit (a list without selection) is not stored. The export's
// layout (`Outputdatatype`) may also take two digits: its list is longer than ten entries. The
// default path defaults to the home folder and is kept whole, however long.
namespace SettingsStore {

QString FilePath();

// When the settings file is there but cannot be read (a folder, no permission): the file and
// the reason, "PATH: reason"; empty when it reads, or is simply missing. Every Load then gives
// the defaults.
QString ReadProblem();

// What a save (or the creation of the groups) did.
struct SaveResult {
    // The group could be opened for writing: the caller goes on as after a save, even when a
    // value then failed to reach the file (its message says so).
    bool opened = false;
    // The system's messages for the caller to show, one box each, in this order; none when
    // everything was stored.
    QStringList messages;

    bool Ok() const { return opened && messages.isEmpty(); }
};

// Shown when a group cannot be opened for writing, and by pages for a port mapping not stored.
inline constexpr const char* kSaveComSetFailed = "Save Com set failed";

// Makes the two groups when missing; not `opened`, with the message naming the file and the
// reason, when one cannot be made.
SaveResult CreateSettingsKeys();

SerialSettings LoadSerialSettings();
SaveResult SaveSerialValue(const QString& valueName, int position);
SaveResult SaveSerialSettings(const SerialSettings& settings);

QString LoadDefaultPath();
SaveResult SaveDefaultPath(const QString& path);

struct OutputType {
    int layout = 0;
    int separator = 0;
};
OutputType LoadOutputType();
SaveResult SaveOutputType(int layout, int separator);

int LoadInputType();
SaveResult SaveInputType(int layout);

// Any value of any group as the file holds it now (for example group "Ports", name "COM1");
// an invalid QVariant when the file, the group or the value is missing.
QVariant LoadValue(const QString& group, const QString& name);
// The names of the values of a group as the file holds it now; empty when there is none.
QStringList LoadValueNames(const QString& group);
// The names and values of a group, all from one reading of the file; empty when there is none.
QList<std::pair<QString, QVariant>> LoadValues(const QString& group);
// Writes any value of any group, making the group if needed (for example the port mapping
// "Ports"/"COM1"); shows nothing. True when the file holds it afterwards; a failure leaves the
// file as it was.
bool SaveValue(const QString& group, const QString& name, const QString& text);

}  // namespace SettingsStore

// Stored list positions to serial port parameters.
int PortNumberFromIndex(int position);
int BaudRateFromIndex(int position);
uint8_t DataBitsFromIndex(int position);
Parity ParityFromIndex(int position);
StopBits StopBitsFromIndex(int position);
