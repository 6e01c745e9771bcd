#pragma once
// Qt's own texts in Russian: the buttons of message boxes, the file dialog's columns, places
// and messages ("Компьютер", "Имя", "Файл не найден…"). With a Russian interface these are
// loaded whatever the system's locale says; with an English one they are not (Qt's own
// texts are English).

class QCoreApplication;
class QTranslator;

// Installs Qt's Russian catalogue (qtbase_ru.qm from Qt's translations folder) into app.
// Returns the installed translator, owned by app, or nullptr when the catalogue is not
// there (Qt's texts then stay English; nothing else changes).
QTranslator* InstallQtTranslations(QCoreApplication& app);
