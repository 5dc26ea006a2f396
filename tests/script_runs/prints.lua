-- The runner's road without errors: print reaches standard output.
print("runner says", 1, true)
