UNIT MEANINGASM;

INTERFACE

FUNCTION ADD(A, B: Integer): Integer;

IMPLEMENTATION

FUNCTION ADD(A, B: Integer): Integer; ASSEMBLER;
ASM
  add eax, edx   //sum in eax
  jne @@done
  {keep   this}
  xor eax,eax
@@done:
END;

PROCEDURE COUNT(VAR N: Integer);
BEGIN
  INC(N); // one more
END;

END.
