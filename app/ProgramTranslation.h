#pragma once

#include <QLocale>
#include <QTranslator>

// The window's texts in the user's language: the program's own translation
// (embedded under :/i18n) and Qt's for its standard dialogs and buttons
// (qtbase_*.qm from Qt's translations folder), both for `locale`, installed
// into the running application for as long as the object lives. A language
// without a translation, and the C locale, keep the English texts. Create it
// after the application object and before the window, as the window's texts
// are translated when it is built.
class ProgramTranslation {
public:
    explicit ProgramTranslation(const QLocale& locale = QLocale());
    ~ProgramTranslation();

    ProgramTranslation(const ProgramTranslation&) = delete;
    ProgramTranslation& operator=(const ProgramTranslation&) = delete;

    // Whether a translation was found and installed.
    bool ProgramTranslated() const { return m_programInstalled; }
    bool QtTranslated() const { return m_qtInstalled; }

private:
    QTranslator m_qt;
    QTranslator m_program;
    bool m_qtInstalled = false;
    bool m_programInstalled = false;
};
