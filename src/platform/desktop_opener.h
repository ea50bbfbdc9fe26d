#pragma once

#include <QString>

// Opens a file or a web address with the desktop's default handler (the help
// file, the news and update pages).
class DesktopOpener {
public:
    virtual ~DesktopOpener() = default;
    // Returns false when no handler could be started.
    virtual bool open(const QString& fileOrAddress) = 0;
};

class QtDesktopOpener final : public DesktopOpener {
public:
    bool open(const QString& fileOrAddress) override;
};

// A web address ("https://...", "mailto:...") stays as it is; anything else
// is a local file path.
bool looksLikeAddress(const QString& fileOrAddress);
