* The start-up program's first steps, as its compiled code makes them.
? "TARVO start-up"
? "version", 5.01
