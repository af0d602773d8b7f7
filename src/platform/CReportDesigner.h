#pragma once

#include "CReportData.h"
#include "CReportDocument.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class CReportDesignItem;
class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QGraphicsScene;
class QGraphicsView;
class QLineEdit;
class QTreeWidget;
class QUndoStack;

// The print template designer: the bands as strips of a canvas at true cm scale with their boxes (drag to move,
// the corner handle to resize), a tree of bands and boxes, and a panel of the selected box's or band's properties.
// Every change goes through the undo stack; the design counts as modified while the stack is not clean.
// The numbered actions are those of the print designer's menu; the caller hands in what they need (the fields
// of its data statement, its parameter names, the statement's text).
class CReportDesigner : public QWidget
{
    Q_OBJECT

public:
    enum Action {
        ColumnsFromFields = 202,
        ShowDataStatement = 302,
        FieldsFromQuery = 203,
        PageSetup = 301,
        ParameterNames = 303,
        ParameterStatement = 310,
        ColumnLayout = 307
    };
    // The detail band in the tree and in selections (not a CReportDocument::BandKind).
    static constexpr int s_detailBand = CReportDocument::BandCount;

    explicit CReportDesigner(QWidget *parent = nullptr);
    ~CReportDesigner() override;

    // Shows a design; the undo history starts afresh and the design is clean.
    void setDocument(const CReportDocument &document);
    const CReportDocument &document() const { return m_doc; }
    QUndoStack *undoStack() const { return m_undo; }
    bool isModified() const;
    void setClean();

    void setFieldList(const QList<CReportDocument::Field> &fields) { m_fieldList = fields; }
    void setParameterNames(const QStringList &names) { m_parameterNames = names; }
    void setDataStatementText(const QString &sql) { m_statementText = sql; }
    void setPreviewData(const CReportData &data) { m_previewData = data; }

    // Runs one of the numbered actions; false when the number is unknown or the action changed nothing.
    bool executeAction(int action);

    // Edits through the undo stack. Band is a CReportDocument::BandKind; index -1 when out of range.
    int addControl(int band, const CReportDocument::Control &control);
    bool setControl(int band, int index, const CReportDocument::Control &control);
    bool moveControl(int band, int index, double left, double top);
    bool resizeControl(int band, int index, double width, double height);
    bool deleteControl(int band, int index);
    bool setBandHeight(int band, double height);
    // Replaces the whole design as one undoable step.
    void changeDocument(const CReportDocument &document, const QString &text);

    void selectControl(int band, int index); // index -1 selects the band
    int selectedBand() const { return m_selBand; }
    int selectedIndex() const { return m_selIndex; }

    QGraphicsScene *scene() const { return m_scene; }
    double pixelsPerCm() const { return m_ppcm; }
    // The canvas item of a box, for tests and the property panel.
    CReportDesignItem *itemOf(int band, int index) const;
    // The scene's top of a band's strip.
    double bandTop(int band) const;

    static QString bandTitle(int band);

signals:
    void modifiedChanged(bool modified);

private:
    void showDocument(const CReportDocument &document);
    void rebuildScene();
    void rebuildTree();
    void loadProperties();
    void applyProperties();
    void onPlaced(CReportDesignItem *item, const QRectF &sceneRect);
    void addOfKind(CReportDocument::ControlKind kind);
    void deleteSelected();
    void preview();
    bool pageSetup();
    bool parameterNames();
    bool columnLayout();
    void showText(const QString &title, const QString &text);
    bool validBand(int band) const { return band >= 0 && band < CReportDocument::BandCount; }
    bool validControl(int band, int index) const;

    CReportDocument m_doc;
    QUndoStack *m_undo = nullptr;
    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QTreeWidget *m_tree = nullptr;
    QFormLayout *m_form = nullptr;
    QLineEdit *m_text = nullptr;
    QLineEdit *m_field = nullptr;
    QLineEdit *m_format = nullptr;
    QDoubleSpinBox *m_fontSize = nullptr;
    QCheckBox *m_bold = nullptr;
    QLineEdit *m_color = nullptr;
    QComboBox *m_align = nullptr;
    QDoubleSpinBox *m_left = nullptr;
    QDoubleSpinBox *m_top = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QDoubleSpinBox *m_bandHeight = nullptr;
    QList<CReportDesignItem *> m_items;
    QList<double> m_bandTops; // per band, detail included; -1 when not shown
    QList<CReportDocument::Field> m_fieldList;
    QStringList m_parameterNames;
    QString m_statementText;
    CReportData m_previewData;
    double m_ppcm = 0;
    int m_selBand = -1;
    int m_selIndex = -1;
    bool m_loading = false;
    bool m_wasModified = false;
};
