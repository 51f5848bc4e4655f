// Two batch columns of a test build's own, added to the batch's column table
// by TERVALO_EXTRA_BATCH_COLUMNS; nothing else in the code knows of them.
// They need the size, the gas that entered and the absolute pressure, and
// take them from what the row read, never from its fields' texts.
// cli/batch.cpp includes this file where TERVALO_EXTRA_BATCH_COLUMNS names it.

// The size's bore, from the size as chosen: a number.
Cell boreDiameterCell(const RowValues& row, const RowAnswer&, const BatchSettings&, CellBuffer& buffer)
{
    if (!row.inputs || row.inputs->sizePosition == NoPosition)
        return {};
    const auto bore = lookUpSize(row.inputs->filter, row.inputs->sizePosition).boreDiameter;
    return buffer.number(bore, std::to_string(bore));
}

// The gas's density at the point: air's 1.2928 kg/m³ at 1.01325 bar and
// 0 °C, times the relative density, the ratio of the absolute pressures and
// that of the absolute temperatures.
Cell gasDensityCell(const RowValues& row, const RowAnswer&, const BatchSettings& settings, CellBuffer& buffer)
{
    if (!row.inputs)
        return {};
    const FieldsRead& fields = row.inputs->fields;
    if (row.inputs->relativeDensity == 0.0 || !fields.pressure.absolute || !fields.temperature)
        return {};
    const long double density = 1.2928L * row.inputs->relativeDensity * (*fields.pressure.absolute / 1.01325L)
        * (273.15L / (273.15L + *fields.temperature));
    const double stored = static_cast<double>(density);
    return buffer.number(stored, formatResult(stored, settings.decimalSymbol));
}

// clang-format off
#define TERVALO_EXTRA_BATCH_COLUMN_ROWS \
    { { "bore_diameter", "Bore diameter [mm]" }, ColumnUse::Always, boreDiameterCell }, \
        { { "gas_density", "Gas density [kg/m³]" }, ColumnUse::Always, gasDensityCell }
// clang-format on
