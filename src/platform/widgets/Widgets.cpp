// Shared widgets live beside this file, one class per .h/.cpp pair.
