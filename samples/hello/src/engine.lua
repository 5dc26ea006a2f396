-- Entry script of the sample project. It grows with what the simulator offers.
print("hello from the sample project")
