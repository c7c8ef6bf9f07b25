#pragma once

#include "ovx/data/ovx_measurementsource.h"
#include "ovx/data/ovx_resviewitemdata.h"

#include <QStringList>

#include <vector>

/// Results of the shape that a large board gives, without a host behind them: 2 checklists of 5 actions of 4
/// categories, each on 10 layers, between features picked at random from one net and one part for every 20 results.
class SyntheticResults final : public MeasurementSource {
public:
    /// A multiple of 400.
    explicit SyntheticResults(qint64 count);

    /// Hands over every result as the loader would, in one reused record.
    template <class Take>
    void forEach(const Take& take) const
    {
        MeasurementRecord record;
        for (std::size_t i = 0; i < mResults.size(); ++i) {
            fill(i, record);
            take(std::as_const(record));
        }
    }

    int getMinDisplayedSeverity(int* severity) override;
    void getMeasFilterInfo(const meas_index_struc* key, QPoint& location, bool* viewed, bool* toBeFixed, bool* ignored,
                           bool* reported, bool* solved, bool* old, ItemDataType entityType, QStringView& name1,
                           QStringView& name2) override;
    double getMeasValue(const meas_index_struc* key) override;

private:
    struct Feature {
        int padstack;
        int net;
        int part;
    };
    struct Result {
        Feature first;
        Feature second;
        qint8 severity;
        bool viewed;
        bool reported;
    };

    void fill(std::size_t index, MeasurementRecord& record) const;
    sres_meas_feature_info_struc describe(const Feature& feature) const;
    const Result& resultOf(const meas_index_struc& key) const;

    std::size_t mPerLayer;
    std::vector<Result> mResults;
    QStringList mPadstacks;
    QStringList mNets;
    QStringList mParts;
    QStringList mPackages;
    QStringList mPartNumbers;
    QStringList mCompTypes;
};
