#pragma once

#include <cstdint>
#include <functional>

// Whether the grid holds content that exists nowhere else: cells typed, pasted or emptied by
// hand, or points imported, since the grid was last saved, loaded from a file or emptied. A
// download whose raw file was written counts as saved; one whose raw file failed does not.
//
// Each content the grid passes through has a version number; the saved one is remembered, so
// undoing back to what was saved leaves nothing unsaved again.
class GridEditState {
public:
    // Content the user may lose: an edit, a paste, an import, a download without its file.
    void MarkEdited() { SetVersion(++m_lastVersion); }
    // The grid matches a file on disk, or holds nothing worth keeping.
    void MarkSaved() {
        const bool was = HasUnsavedChanges();
        m_savedVersion = m_version;
        Notify(was);
    }
    bool HasUnsavedChanges() const { return m_version != m_savedVersion; }

    // The content's version, for the undo history: it goes back to an earlier one on undo.
    uint64_t Version() const { return m_version; }
    void SetVersion(uint64_t version) {
        const bool was = HasUnsavedChanges();
        m_version = version;
        Notify(was);
    }

    // The version last saved; an edit step puts it back when it emptied the grid on the way.
    uint64_t SavedVersion() const { return m_savedVersion; }
    void SetSavedVersion(uint64_t version) {
        const bool was = HasUnsavedChanges();
        m_savedVersion = version;
        Notify(was);
    }

    // Called whenever HasUnsavedChanges() turns (the window's modified mark).
    void SetOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }

private:
    void Notify(bool was) const {
        if (was != HasUnsavedChanges() && m_onChange) {
            m_onChange();
        }
    }

    uint64_t m_version = 0;
    uint64_t m_savedVersion = 0;
    uint64_t m_lastVersion = 0;
    std::function<void()> m_onChange;
};
