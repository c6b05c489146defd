// Small preprocessor tools for expanding the function lists, whose
// implementation columns may be empty (not built yet).
#pragma once

#define NRK_FIRST_(a, ...) a
// The name in the argument, or nullptr when the argument is empty.
#define NRK_OR_NULL(...) NRK_FIRST_(__VA_ARGS__ __VA_OPT__(, ) nullptr)
// The statement, only when the name argument is not empty.
#define NRK_IF_NAMED(stmt, ...) __VA_OPT__(stmt)
