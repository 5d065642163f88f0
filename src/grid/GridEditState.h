#pragma once

// Whether the grid holds content that exists nowhere else: cells typed, pasted or emptied by
// hand, or points imported, since the grid was last saved, loaded from a file or emptied. A
// download whose raw file was written counts as saved; one whose raw file failed does not.
class GridEditState {
public:
    // Content the user may lose: an edit, a paste, an import, a download without its file.
    void MarkEdited() { m_unsaved = true; }
    // The grid matches a file on disk, or holds nothing worth keeping.
    void MarkSaved() { m_unsaved = false; }
    bool HasUnsavedChanges() const { return m_unsaved; }

private:
    bool m_unsaved = false;
};
