#include "ProgramTranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

// The locale's UI languages are taken in the user's order (LANGUAGE=de:fr,
// else the messages locale). The first that is English (the texts' own
// language) or C ends the search, so that "en_GB:de" stays English; the
// first with a translation of the program chooses it, and Qt's for the same
// language. QTranslator::load() goes from the most to the least specific
// name (de_AT, then de), so a German locale of any country finds
// ellipse-rotation_de.qm. Qt asks the translator installed last first: the
// program's texts are looked up before Qt's.
ProgramTranslation::ProgramTranslation(const QLocale& locale)
{
    for (QString language : locale.uiLanguages()) {
        language.replace(u'-', u'_');
        if (language == u'C' || language == QLatin1String("en") || language.startsWith(QLatin1String("en_")))
            return;
        if (!m_program.load(QStringLiteral("ellipse-rotation_") + language, QStringLiteral(":/i18n")))
            continue;
        if (m_qt.load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
        m_programInstalled = QCoreApplication::installTranslator(&m_program);
        return;
    }
}

ProgramTranslation::~ProgramTranslation()
{
    QCoreApplication::removeTranslator(&m_program);
    QCoreApplication::removeTranslator(&m_qt);
}
