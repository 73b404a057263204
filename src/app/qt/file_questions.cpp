#include "app/qt/file_questions.h"

#include <QFileDialog>

namespace tw::qt {

FileQuestions systemFileQuestions() {
    return {[](QWidget* over, const QString& start) {
                return QFileDialog::getExistingDirectory(over, QObject::tr("Export for Assembly"), start);
            },
            [](QWidget* over, const QString& suggested) {
                return QFileDialog::getSaveFileName(over, QObject::tr("Save Assembly View"), suggested,
                                                    QObject::tr("Web page (*.html)"));
            }};
}

} // namespace tw::qt
