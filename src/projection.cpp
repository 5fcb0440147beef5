#include "projection.hpp"

#include <optional>

#include "fused_arithmetic.hpp"

namespace loan {

namespace {

// One borrowing year: the year's loan is added, then the whole balance earns
// a year's interest; the result is stored as a double.
extended borrowing_year(const extended& factor, const extended& debt, const extended& loan)
{
    return round_to_double_precision(multiply(factor, add(debt, loan)));
}

// One repayment year: interest first, then the whole payment, each result
// stored as a double.
extended repayment_year(const extended& factor, const extended& debt, const extended& payment)
{
    const extended with_interest = round_to_double_precision(multiply(factor, debt));
    return round_to_double_precision(subtract(with_interest, payment));
}

// Every value below holds a double's value, kept in extended form between the
// steps so that the loops do not convert back and forth.
int count_payment_years(const extended& factor, extended debt, const extended& payment)
{
    int payment_years = 0;
    while (is_positive(debt) && payment_years < max_payment_years) {
        debt = repayment_year(factor, debt, payment);
        ++payment_years;
    }
    return payment_years;
}

// What a table's repayment loops need, in the form the fastest path here takes.
struct repayment_terms {
    extended factor;
    extended payment;
    double payment_amount;
    std::optional<fused_factor> fused;  // set where the fused path runs
};

repayment_terms repayment_terms_of(const extended& factor, double payment_amount, arithmetic_path path)
{
    repayment_terms terms{factor, to_extended(payment_amount), payment_amount, std::nullopt};
    if (path == arithmetic_path::fused && fused_path_available()) terms.fused = fused_factor_of(factor);
    return terms;
}

int count_payment_years(const repayment_terms& terms, const extended& debt)
{
    if (terms.fused) return fused_payment_years(*terms.fused, to_double(debt), terms.payment_amount, max_payment_years);
    return count_payment_years(terms.factor, debt, terms.payment);
}

}  // namespace

extended yearly_factor(double interest_rate)
{
    const extended percent = to_extended(0.01);
    return add(multiply(percent, to_extended(interest_rate)), to_extended(1.0));
}

projection_row project_row(double interest_rate, double loan_amount, double payment_amount, int study_years)
{
    // The factor depends only on the rate, so forming it once gives the same
    // bits as forming it afresh at every use.
    const extended factor = yearly_factor(interest_rate);
    const extended loan = to_extended(loan_amount);
    extended debt = to_extended(+0.0);
    for (int i = 0; i < study_years; ++i) debt = borrowing_year(factor, debt, loan);
    return {study_years, to_double(debt),
            count_payment_years(repayment_terms_of(factor, payment_amount, arithmetic_path::fused), debt)};
}

projection_rows project_table(double interest_rate, double loan_amount, double payment_amount)
{
    return project_table_by(arithmetic_path::fused, interest_rate, loan_amount, payment_amount);
}

projection_rows project_table_by(arithmetic_path path, double interest_rate, double loan_amount, double payment_amount)
{
    // The debt after i study years is the same in every row, so the borrowing
    // runs once, each row taking it up where its study ends.
    const extended factor = yearly_factor(interest_rate);
    const extended loan = to_extended(loan_amount);
    const repayment_terms terms = repayment_terms_of(factor, payment_amount, path);
    projection_rows rows{};
    extended debt = to_extended(+0.0);
    for (int i = 0; i < first_study_years - 1; ++i) debt = borrowing_year(factor, debt, loan);
    for (int row = 0; row < table_rows; ++row) {
        debt = borrowing_year(factor, debt, loan);
        rows[static_cast<std::size_t>(row)] = {first_study_years + row, to_double(debt),
                                               count_payment_years(terms, debt)};
    }
    return rows;
}

row_schedule project_schedule(double interest_rate, double loan_amount, double payment_amount, int study_years)
{
    const extended factor = yearly_factor(interest_rate);
    const extended loan = to_extended(loan_amount);
    const extended payment = to_extended(payment_amount);
    row_schedule schedule{study_years, 0, {}};
    extended debt = to_extended(+0.0);
    for (int i = 0; i < study_years; ++i) {
        debt = borrowing_year(factor, debt, loan);
        const double balance = to_double(debt);
        schedule.by_year[static_cast<std::size_t>(schedule.years++)] = {balance, balance};
    }
    for (int year = 0; is_positive(debt) && year < max_payment_years; ++year) {
        const extended with_interest = round_to_double_precision(multiply(factor, debt));
        debt = round_to_double_precision(subtract(with_interest, payment));
        schedule.by_year[static_cast<std::size_t>(schedule.years++)] = {to_double(with_interest), to_double(debt)};
    }
    return schedule;
}

}  // namespace loan
